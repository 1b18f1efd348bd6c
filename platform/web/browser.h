#pragma once
// The few things the browser page does for the game (tabby_library.js), called from C++.
// Strings go as pointer and byte count; colours as 0..1 floats.

#include <cstdint>

extern "C" {
// Frame: the canvas's size in device pixels and in CSS pixels.
void tabby_canvas_size(float* pixels, float* points);
void tabby_begin_frame(float x, float y, float w, float h, float r, float g, float b);
void tabby_end_frame();
void tabby_register_sprite(int id, const char* file, int fileLength);
// flip: bit 0 mirrors left-right, bit 1 top-bottom. fill: 0 horizontal, 1 vertical, 2 radial.
void tabby_draw_sprite(int id, float x, float y, float w, float h, float angle, float cx, float cy, int flip,
                       float r, float g, float b, float a, int fillMethod, float fill, int preserveAspect);
void tabby_fill_rect(float x, float y, float w, float h, float r, float g, float b, float a, int fillMethod,
                     float fill);
// The box (w = h = 0: a point) and alignment 0..8 place the block; wrap 0 keeps one line.
void tabby_draw_text(const char* text, int length, float x, float y, float w, float h, float px, int alignment,
                     float wrap, float angle, float r, float g, float b, float a);
int tabby_audio_play(const char* clip, int length, int loop, float volume);
void tabby_audio_stop(int voice);
int tabby_audio_playing(int voice);
void tabby_audio_volume(int voice, float volume);
// localStorage; load writes at most `capacity` bytes and answers the value's full length (-1: none).
int tabby_storage_load(const char* key, int keyLength, char* out, int capacity);
int tabby_storage_save(const char* key, int keyLength, const char* value, int valueLength);
// fetch(); the answer comes back through tabby_fetch_done.
void tabby_fetch(int id, const char* url, int urlLength, const char* authorization, int authorizationLength,
                 const char* body, int bodyLength, int post, int timeoutMs);
void tabby_open_link(const char* url, int length);
// Shows (1) or hides (0) the phone's keyboard for a focused text field.
void tabby_text_entry(int active);
}
