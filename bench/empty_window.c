/* The start-up baseline of bench/measure.sh: the least an SDL program does to
 * show a picture. It opens an 800 x 600 window, fills its surface grey,
 * presents it and waits to be killed. measure.sh times it from exec to the
 * first non-black pixel exactly as it times the game.
 *
 * Built by measure.sh: cc -O2 bench/empty_window.c $(sdl2-config --cflags --libs)
 */
#include <SDL.h>

int main(int argc, char **argv) {
  (void)argc, (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window *w = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
  if (!w) return 1;
  SDL_Surface *s = SDL_GetWindowSurface(w);
  if (!s) return 1;
  SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 128, 128, 128));
  SDL_UpdateWindowSurface(w);
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) {
        SDL_Quit();
        return 0;
      }
    SDL_Delay(10);
  }
}
