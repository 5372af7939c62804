// Reads an atlas's JSON with PixiJS's own Spritesheet parser, given a stand-in texture of the
// size the atlas's PNG has (Node has no image decoder of the engine's), and prints what the
// engine made of it as JSON: each frame's rectangle in the PNG's pixels, its trim inside the
// untrimmed frame, that frame's size and the anchor, and each animation as its frames' names.
// Usage: node read-atlas.mjs ATLAS.json PNG_WIDTH PNG_HEIGHT
import { readFileSync } from 'node:fs';
import { Spritesheet, Texture, TextureSource } from 'pixi.js';

const [file, width, height] = process.argv.slice(2);
const data = JSON.parse(readFileSync(file, 'utf8'));
const source = new TextureSource({ width: Number(width), height: Number(height), resolution: 1 });
const sheet = new Spritesheet(new Texture({ source }), data);
await sheet.parse();

// The engine keeps rectangles in its own units, the PNG's pixels divided by the resolution that
// the JSON's scale gives it; they are turned back into pixels here.
const r = sheet.resolution;
const pixels = (rect) => ({ x: rect.x * r, y: rect.y * r, w: rect.width * r, h: rect.height * r });
const names = new Map();
const frames = {};
for (const [name, texture] of Object.entries(sheet.textures)) {
    names.set(texture, name);
    frames[name] = {
        frame: pixels(texture.frame),
        trim: texture.trim ? pixels(texture.trim) : null,
        orig: pixels(texture.orig),
        anchor: texture.defaultAnchor ? { x: texture.defaultAnchor.x, y: texture.defaultAnchor.y } : null,
    };
}
const animations = {};
for (const [name, textures] of Object.entries(sheet.animations)) {
    animations[name] = textures.map((texture) => names.get(texture) ?? null);
}
process.stdout.write(JSON.stringify({ resolution: r, frames, animations }));
