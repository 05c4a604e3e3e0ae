/* xmcheck: loads an XM module with libxmp and reports what a player sees.
 *
 *   cc tools/xmcheck/xmcheck.c $(pkg-config --cflags --libs libxmp) -o xmcheck
 *   ./xmcheck Data/Music/Menu.xm [out.wav]
 *
 * Prints the load result, channel, pattern, instrument and order counts, the
 * restart position and the length of one pass in seconds. With a second
 * argument it renders one pass (44.1 kHz, 16-bit stereo) to a WAV file.
 * Exits 1 when the module does not load (unlike command-line players, which
 * exit 0 even then). */
#include <stdint.h>
#include <stdio.h>
#include <xmp.h>

static void put16(FILE *f, unsigned v) { fputc(v & 0xFF, f); fputc((v >> 8) & 0xFF, f); }
static void put32(FILE *f, unsigned long v) { put16(f, v & 0xFFFF); put16(f, (v >> 16) & 0xFFFF); }

int main(int argc, char **argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: xmcheck MODULE [OUT.wav]\n");
    return 2;
  }
  xmp_context ctx = xmp_create_context();
  int err = xmp_load_module(ctx, argv[1]);
  if (err != 0) {
    printf("load %s: error %d\n", argv[1], err);
    xmp_free_context(ctx);
    return 1;
  }
  struct xmp_module_info mi;
  xmp_get_module_info(ctx, &mi);
  printf("load %s: ok\n", argv[1]);
  printf("name \"%s\", type \"%s\"\n", mi.mod->name, mi.mod->type);
  printf("channels %d, patterns %d, instruments %d, orders %d, restart %d\n", mi.mod->chn, mi.mod->pat,
         mi.mod->ins, mi.mod->len, mi.mod->rst);
  printf("speed %d, bpm %d, one pass %.2f s\n", mi.mod->spd, mi.mod->bpm, mi.seq_data[0].duration / 1000.0);

  int rc = 0;
  if (argc == 3) {
    FILE *f = fopen(argv[2], "wb");
    if (!f) {
      perror(argv[2]);
      rc = 1;
    } else {
      const int rate = 44100;
      fwrite("RIFF\0\0\0\0WAVEfmt ", 1, 16, f);
      put32(f, 16); put16(f, 1); put16(f, 2); put32(f, rate); put32(f, rate * 4UL); put16(f, 4); put16(f, 16);
      fwrite("data\0\0\0\0", 1, 8, f);
      unsigned long bytes = 0;
      xmp_start_player(ctx, rate, 0);
      struct xmp_frame_info fi;
      while (xmp_play_frame(ctx) == 0) {
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0) break;
        fwrite(fi.buffer, 1, (size_t)fi.buffer_size, f);
        bytes += (unsigned long)fi.buffer_size;
      }
      xmp_end_player(ctx);
      fseek(f, 4, SEEK_SET); put32(f, 36 + bytes);
      fseek(f, 40, SEEK_SET); put32(f, bytes);
      fclose(f);
      printf("rendered %.2f s to %s\n", bytes / 4.0 / rate, argv[2]);
    }
  }
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  return rc;
}
