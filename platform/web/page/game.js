// The page around the game's WebAssembly: the canvas and what is drawn on it, the art and
// the font, touch and mouse input as one pointer, the back gesture, sound, storage and fetch.
// The C++ side calls in through tabbyPage (tabby_library.js); the page calls the exported
// tabby_* functions.
'use strict';

(function () {
  const canvas = document.getElementById('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  const keyboard = document.getElementById('keyboard');
  const FONT = 'TabbyQuicksand';

  // ---- canvas size (device pixels and CSS pixels) ----
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }
  fit();

  // ---- art: each sprite's SVG as an image, rasterised per size and tint and kept ----
  const sprites = [];  // id -> {image, ready}
  const rasters = new Map();
  const MAX_RASTERS = 600;
  function raster(id, w, h, r, g, b) {
    const s = sprites[id];
    if (!s || !s.ready) return null;
    const pw = Math.max(1, Math.round(w)), ph = Math.max(1, Math.round(h));
    const tint = (r < 0.999 || g < 0.999 || b < 0.999);
    const key = id + '|' + pw + '|' + ph + (tint ? '|' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) : '');
    let c = rasters.get(key);
    if (c) return c;
    if (rasters.size >= MAX_RASTERS) rasters.clear();
    c = document.createElement('canvas');
    c.width = pw; c.height = ph;
    const x = c.getContext('2d');
    x.drawImage(s.image, 0, 0, pw, ph);
    if (tint) {
      // Multiply by the colour, then keep the art's own alpha.
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
      x.fillRect(0, 0, pw, ph);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(s.image, 0, 0, pw, ph);
    }
    rasters.set(key, c);
    return c;
  }

  // A fill: horizontal from the left, vertical from the bottom, radial clockwise from the top.
  function clipFill(x, y, w, h, method, fill) {
    if (fill >= 1) return;
    ctx.beginPath();
    if (method === 0) ctx.rect(x, y, w * fill, h);
    else if (method === 1) ctx.rect(x, y + h * (1 - fill), w, h * fill);
    else {
      const cx = x + w / 2, cy = y + h / 2, r = Math.hypot(w, h);
      ctx.moveTo(cx, cy);
      ctx.arc(cx, cy, r, -Math.PI / 2, -Math.PI / 2 + fill * 2 * Math.PI);
      ctx.closePath();
    }
    ctx.clip();
  }

  // A NUL-ended UTF-8 copy of a string in the game's memory, and its byte count; the caller
  // frees it.
  function newUtf8(text) {
    const bytes = new TextEncoder().encode(text);
    const ptr = Module._malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAPU8[ptr + bytes.length] = 0;
    return [ptr, bytes.length];
  }

  function rgba(r, g, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
  }

  // ---- text: lines wrapped to a width, measured once per text and size ----
  const layouts = new Map();
  function layout(text, px, wrap) {
    const key = px.toFixed(1) + '|' + Math.round(wrap) + '|' + text;
    let l = layouts.get(key);
    if (l) return l;
    if (layouts.size > 400) layouts.clear();
    ctx.font = px.toFixed(1) + 'px ' + FONT + ', sans-serif';
    const lines = [];
    for (const paragraph of text.split('\n')) {
      if (wrap <= 0) { lines.push(paragraph); continue; }
      let line = '';
      for (const word of paragraph.split(' ')) {
        const next = line ? line + ' ' + word : word;
        if (line && ctx.measureText(next).width > wrap) { lines.push(line); line = word; } else line = next;
      }
      lines.push(line);
    }
    const widths = lines.map(s => ctx.measureText(s).width);
    l = { lines, widths, width: Math.max(0, ...widths), lineHeight: px * 1.25 };
    layouts.set(key, l);
    return l;
  }

  // ---- sound ----
  let audio = null;
  const clips = new Map();  // name -> Promise<AudioBuffer>
  const voices = new Map();  // id -> {gain, source, playing, wanted}
  let nextVoice = 1;
  function startAudio() {
    if (audio) { if (audio.state === 'suspended') audio.resume(); return; }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    for (const v of voices.values()) if (v.wanted && !v.source) startVoice(v);
  }
  function clip(name) {
    let p = clips.get(name);
    if (!p) {
      p = fetch('sound/' + name + '.ogg').then(r => r.arrayBuffer()).then(b => audio.decodeAudioData(b));
      p.catch(() => {});
      clips.set(name, p);
    }
    return p;
  }
  function startVoice(v) {
    clip(v.name).then(buffer => {
      if (!v.wanted || v.source) return;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.loop = v.loop;
      v.gain = audio.createGain();
      v.gain.gain.value = v.volume;
      source.connect(v.gain).connect(audio.destination);
      source.onended = () => { v.playing = false; v.wanted = false; };
      source.start();
      v.source = source;
    }, () => { v.playing = false; v.wanted = false; });
  }

  // ---- the page's services to the game ----
  const page = {
    canvasSize() {
      fit();
      return { pixelWidth: canvas.width, pixelHeight: canvas.height, cssWidth: canvas.clientWidth, cssHeight: canvas.clientHeight };
    },
    beginFrame(x, y, w, h, r, g, b) {
      const t0 = performance.now();
      page.frameStart = t0;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = '#1c1614';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.save();
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
      ctx.translate(x, y);
      ctx.fillStyle = rgba(r, g, b, 1);
      ctx.fillRect(0, 0, w, h);
    },
    endFrame() {
      ctx.restore();
      const spent = performance.now() - page.frameStart;
      page.frames.push(spent);
      if (page.frames.length > 240) page.frames.shift();
      if (!page.firstFrameAt) {
        page.firstFrameAt = performance.now();
        document.getElementById('loading').remove();
      }
    },
    frames: [],
    firstFrameAt: 0,
    registerSprite(id, url) {
      const image = new Image();
      const s = { image, ready: false };
      image.onload = () => { s.ready = true; };
      image.src = url;
      sprites[id] = s;
    },
    drawSprite(id, x, y, w, h, angle, cx, cy, flip, r, g, b, a, method, fill, preserveAspect) {
      const s = sprites[id];
      if (!s || !s.ready) return;
      if (preserveAspect && s.image.naturalWidth > 0) {
        const aspect = s.image.naturalWidth / s.image.naturalHeight;
        const nw = Math.min(w, h * aspect), nh = Math.min(h, w / aspect);
        x += (w - nw) / 2; y += (h - nh) / 2; cx *= nw / w; cy *= nh / h; w = nw; h = nh;
      }
      const image = raster(id, w, h, r, g, b);
      if (!image) return;
      ctx.save();
      ctx.globalAlpha = Math.min(1, a);
      if (fill < 1) clipFill(x, y, w, h, method, fill);
      if (angle !== 0 || flip !== 0) {
        ctx.translate(x + cx, y + cy);
        if (angle !== 0) ctx.rotate(angle * Math.PI / 180);
        ctx.translate(-cx, -cy);
        if (flip & 1) { ctx.translate(w, 0); ctx.scale(-1, 1); }
        if (flip & 2) { ctx.translate(0, h); ctx.scale(1, -1); }
        ctx.drawImage(image, 0, 0, w, h);
      } else {
        ctx.drawImage(image, x, y, w, h);
      }
      ctx.restore();
    },
    fillRect(x, y, w, h, r, g, b, a, method, fill) {
      ctx.save();
      if (fill < 1) clipFill(x, y, w, h, method, fill);
      ctx.fillStyle = rgba(r, g, b, a);
      ctx.fillRect(x, y, w, h);
      ctx.restore();
    },
    drawText(text, x, y, w, h, px, alignment, wrap, angle, r, g, b, a) {
      if (!text || px < 1 || a <= 0) return;
      const l = layout(text, px, wrap);
      const column = alignment % 3, row = Math.floor(alignment / 3);
      const blockH = l.lineHeight * l.lines.length;
      const left = x + (w - l.width) * 0.5 * column, top = y + (h - blockH) * 0.5 * row;
      ctx.save();
      if (angle !== 0) {
        ctx.translate(x, y); ctx.rotate(angle * Math.PI / 180); ctx.translate(-x, -y);
      }
      ctx.font = px.toFixed(1) + 'px ' + FONT + ', sans-serif';
      ctx.fillStyle = rgba(r, g, b, a);
      ctx.textBaseline = 'middle';
      for (let i = 0; i < l.lines.length; ++i) {
        const lx = left + (l.width - l.widths[i]) * 0.5 * column;
        ctx.fillText(l.lines[i], lx, top + l.lineHeight * (i + 0.5));
      }
      ctx.restore();
    },
    audioPlay(name, loop, volume) {
      const v = { name, loop, volume, playing: true, wanted: true, source: null, gain: null };
      const id = nextVoice++;
      voices.set(id, v);
      if (audio) startVoice(v);
      else if (!loop) { v.playing = false; v.wanted = false; }  // a click before the first touch: gone
      return id;
    },
    audioStop(id) {
      const v = voices.get(id);
      if (!v) return;
      v.wanted = false; v.playing = false;
      if (v.source) { try { v.source.stop(); } catch (e) { /* already ended */ } }
      voices.delete(id);
    },
    audioPlaying(id) { const v = voices.get(id); return !!v && v.playing; },
    audioVolume(id, volume) {
      const v = voices.get(id);
      if (!v) return;
      v.volume = volume;
      if (v.gain) v.gain.gain.value = volume;
    },
    storageLoad(key) {
      try { return window.localStorage.getItem(key); } catch (e) { return null; }
    },
    storageSave(key, value) {
      try { window.localStorage.setItem(key, value); return true; } catch (e) { return false; }
    },
    fetch(id, url, authorization, body, timeoutMs) {
      const headers = {};
      if (authorization) headers['Authorization'] = authorization;
      if (body !== null) headers['Content-Type'] = 'application/json';
      const controller = new AbortController();
      let timedOut = false;
      const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
      const done = (status, text, failure) => {
        clearTimeout(timer);
        const [ptr, length] = newUtf8(text), [fail] = newUtf8(failure);
        Module._tabby_fetch_done(id, status, ptr, length, timedOut ? 1 : 0, fail);
        Module._free(ptr);
        Module._free(fail);
      };
      window.fetch(url, { method: body !== null ? 'POST' : 'GET', headers, body: body !== null ? body : undefined,
                          signal: controller.signal, cache: 'no-store' })
        .then(r => r.text().then(t => done(r.status, t, '')))
        .catch(e => done(0, '', timedOut ? 'timed out' : 'offline: ' + e.message));
    },
    openLink(url) { window.open(url, '_blank', 'noopener'); },
    textEntry(active) {
      if (active) { keyboard.value = ''; keyboard.focus(); } else keyboard.blur();
    },
  };
  window.tabbyPage = page;

  // The game's exported functions exist as soon as tabby.js has loaded, but calling one
  // before the WebAssembly has started throws; events until then are dropped (the game shows
  // nothing to touch yet, and it reads the canvas size itself when it starts).
  const game = { running: false };

  // ---- input: touch and mouse alike through Pointer Events, one finger at a time ----
  let pointer = null;
  function at(e) { const r = canvas.getBoundingClientRect(); return [e.clientX - r.left, e.clientY - r.top]; }
  canvas.addEventListener('pointerdown', e => {
    startAudio();
    if (pointer !== null || !game.running) return;
    pointer = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    Module._tabby_pointer(0, ...at(e));
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', e => {
    if (e.pointerId !== pointer) return;
    // Every sample the browser gathered since the last event, so a fast swipe keeps its path.
    const samples = e.getCoalescedEvents ? e.getCoalescedEvents() : [e];
    for (const s of (samples.length ? samples : [e])) Module._tabby_pointer(1, ...at(s));
    e.preventDefault();
  });
  const release = e => {
    if (e.pointerId !== pointer) return;
    pointer = null;
    Module._tabby_pointer(2, ...at(e));
    e.preventDefault();
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  document.addEventListener('touchmove', e => e.preventDefault(), { passive: false });
  document.addEventListener('gesturestart', e => e.preventDefault());
  window.addEventListener('resize', () => { if (game.running) Module._tabby_resize(); });
  // The game says once that it plays on without its online features.
  window.addEventListener('offline', () => { if (game.running) Module._tabby_offline(); });

  // ---- another tab of the game ----
  // Each tab keeps the settings in memory and writes them whole, so a tab that another one
  // has written past would put its older progress and coins back at its next write. A tab in
  // the background gets no frames and writes nothing; once it is shown again it reloads, and
  // starts from what the other tab left. The key is BrowserSettingsStore::kKey.
  let settingsWrittenElsewhere = false;
  window.addEventListener('storage', e => {
    if (e.key === 'tabby.settings' || e.key === null) settingsWrittenElsewhere = true;
  });
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden && settingsWrittenElsewhere) location.reload();
  });

  // ---- the back key: the phone's back gesture (history) and Escape ----
  history.replaceState({ tabby: 'base' }, '');
  history.pushState({ tabby: 'game' }, '');
  window.addEventListener('popstate', () => {
    if (game.running) Module._tabby_back();
    history.pushState({ tabby: 'game' }, '');  // so the next back gesture comes here too
  });
  document.addEventListener('keydown', e => {
    startAudio();
    if (e.target === keyboard) {
      if (e.key === 'Backspace' && game.running) { Module._tabby_erase(); e.preventDefault(); }
      if (e.key === 'Enter' || e.key === 'Escape') { keyboard.blur(); }
      if (e.key !== 'Escape') return;
    }
    if (e.key === 'Escape' && game.running) { Module._tabby_back(); e.preventDefault(); }
  });
  keyboard.addEventListener('input', e => {
    if (e.data && game.running) {
      const [p] = newUtf8(e.data);
      Module._tabby_text(p);
      Module._free(p);
    }
    keyboard.value = '';
  });

  // ---- the font, then the game ----
  const Module = window.Module = window.Module || {};
  Module.canvas = canvas;
  Module.locateFile = path => path;
  const font = new FontFace(FONT, 'url(fonts/Quicksand-Bold.ttf)');
  document.fonts.add(font);
  const fontReady = font.load().catch(() => {});
  Module.onRuntimeInitialized = () => { game.running = true; };
  Module.preRun = [function () {
    Module.addRunDependency('font');
    fontReady.then(() => Module.removeRunDependency('font'));
  }];
})();
