import { AnimatedSprite, Assets, Texture } from 'pixi.js';

// Loads an atlas of partsprite-tool export (NAME.json, with the pages it links) and makes each of
// its animations a figure that plays every frame for its duration, whichever page holds it.
export async function loadFigures(atlas) {
    const sheet = await Assets.load(atlas);
    const frames = Object.assign({}, ...[sheet, ...sheet.linkedSheets].map((page) => page.data.frames));
    const figures = {};
    for (const [name, shown] of Object.entries(sheet.data.animations)) {
        figures[name] = new AnimatedSprite(
            shown.map((frame) => ({ texture: Texture.from(frame), time: frames[frame].duration })),
        );
    }
    return figures;
}
