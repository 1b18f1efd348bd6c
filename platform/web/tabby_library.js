// The C++ side's calls into the page (browser.h). Each one hands over to the page's script
// (page/game.js, window.tabbyPage), which owns the canvas, the art, the sound and storage.
mergeInto(LibraryManager.library, {
  tabby_canvas_size: function (pixels, points) {
    const s = window.tabbyPage.canvasSize();
    HEAPF32[pixels >> 2] = s.pixelWidth;
    HEAPF32[(pixels >> 2) + 1] = s.pixelHeight;
    HEAPF32[points >> 2] = s.cssWidth;
    HEAPF32[(points >> 2) + 1] = s.cssHeight;
  },
  tabby_begin_frame: function (x, y, w, h, r, g, b) { window.tabbyPage.beginFrame(x, y, w, h, r, g, b); },
  tabby_end_frame: function () { window.tabbyPage.endFrame(); },
  tabby_register_sprite: function (id, file, length) {
    window.tabbyPage.registerSprite(id, UTF8ToString(file, length));
  },
  tabby_draw_sprite: function (id, x, y, w, h, angle, cx, cy, flip, r, g, b, a, fillMethod, fill, preserveAspect) {
    window.tabbyPage.drawSprite(id, x, y, w, h, angle, cx, cy, flip, r, g, b, a, fillMethod, fill, preserveAspect);
  },
  tabby_fill_rect: function (x, y, w, h, r, g, b, a, fillMethod, fill) {
    window.tabbyPage.fillRect(x, y, w, h, r, g, b, a, fillMethod, fill);
  },
  tabby_draw_text: function (text, length, x, y, w, h, px, alignment, wrap, angle, r, g, b, a) {
    window.tabbyPage.drawText(UTF8ToString(text, length), x, y, w, h, px, alignment, wrap, angle, r, g, b, a);
  },
  tabby_audio_play: function (clip, length, loop, volume) {
    return window.tabbyPage.audioPlay(UTF8ToString(clip, length), loop !== 0, volume);
  },
  tabby_audio_stop: function (voice) { window.tabbyPage.audioStop(voice); },
  tabby_audio_playing: function (voice) { return window.tabbyPage.audioPlaying(voice) ? 1 : 0; },
  tabby_audio_volume: function (voice, volume) { window.tabbyPage.audioVolume(voice, volume); },
  tabby_storage_load: function (key, keyLength, out, capacity) {
    const value = window.tabbyPage.storageLoad(UTF8ToString(key, keyLength));
    if (value === null) return -1;
    const length = lengthBytesUTF8(value);
    if (capacity > 0) {
      const bytes = new TextEncoder().encode(value);
      HEAPU8.set(bytes.subarray(0, Math.min(capacity, bytes.length)), out);
    }
    return length;
  },
  tabby_storage_save: function (key, keyLength, value, valueLength) {
    return window.tabbyPage.storageSave(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength)) ? 1 : 0;
  },
  tabby_fetch: function (id, url, urlLength, auth, authLength, body, bodyLength, post, timeoutMs) {
    window.tabbyPage.fetch(id, UTF8ToString(url, urlLength), UTF8ToString(auth, authLength),
                           post !== 0 ? UTF8ToString(body, bodyLength) : null, timeoutMs);
  },
  tabby_open_link: function (url, length) { window.tabbyPage.openLink(UTF8ToString(url, length)); },
  tabby_text_entry: function (active) { window.tabbyPage.textEntry(active !== 0); },
});
