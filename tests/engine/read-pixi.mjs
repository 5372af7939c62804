// What PixiJS makes of an export, through the README's own example (pixi-example.mjs): every
// frame of every page as the engine keeps it, in the pictures' pixels, and every animation as the
// engine plays it, each frame with the milliseconds it is shown for, printed as JSON.
// Usage: node read-pixi.mjs FOLDER NAME.json
import { pathToFileURL } from 'node:url';
import { Assets } from 'pixi.js';
import { pixiInNode } from './pixi-in-node.mjs';
import { loadFigures } from './pixi-example.mjs';

const [folder, atlas] = process.argv.slice(2);
await pixiInNode(pathToFileURL(folder + '/').href);
const figures = await loadFigures(atlas);
const sheet = await Assets.load(atlas);
const rect = (r, by) => ({ x: r.x * by, y: r.y * by, w: r.width * by, h: r.height * by });
const frames = {};
for (const page of [sheet, ...sheet.linkedSheets]) {
    const by = page.resolution;
    for (const [name, texture] of Object.entries(page.textures)) {
        const orig = rect(texture.orig, by);
        frames[name] = {
            image: page.data.meta.image,
            frame: rect(texture.frame, by),
            trim: texture.trim ? rect(texture.trim, by) : { x: 0, y: 0, w: orig.w, h: orig.h },
            size: { w: orig.w, h: orig.h },
            // The sizes a game sees, in its own units.
            shown: { w: texture.orig.width, h: texture.orig.height },
            pivot: texture.defaultAnchor ? { x: texture.defaultAnchor.x, y: texture.defaultAnchor.y } : null,
        };
    }
}
// Each animation played a quarter of a millisecond at a time (the ticker's deltaTime counts 60ths
// of a second): a frame's time is how long it stays shown, to the nearest millisecond.
const animations = {};
for (const [name, figure] of Object.entries(figures)) {
    figure.autoUpdate = false;
    figure.play();
    const played = [];
    let shown = figure.currentFrame;
    let since = 0;
    for (let tick = 0; played.length < figure.totalFrames && tick < 100000000; ++tick) {
        figure.update({ deltaTime: 60 / 4000 });
        since += 0.25;
        if (figure.currentFrame !== shown) {
            played.push({ frame: figure.textures[shown].label, milliseconds: Math.round(since) });
            shown = figure.currentFrame;
            since = 0;
        }
    }
    animations[name] = { played, names: figure.textures.map((texture) => texture.label) };
}
process.stdout.write(JSON.stringify({ resolution: sheet.resolution, frames, animations }));
