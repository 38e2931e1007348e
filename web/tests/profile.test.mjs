// The page's reader of the profile file (web/site/profile.js), run in Node on the profiles of
// tests/data/profiles: it gives the language and whether a saved game exists, and anything the
// game would not load as a profile (cut short, damaged, another object) gives nothing, never
// an error.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const sandbox = { TextDecoder };
vm.createContext(sandbox);
vm.runInContext(readFileSync(path.join(here, '../site/profile.js'), 'utf8'), sandbox);
const { parse } = sandbox.YandrelProfile;

const profilesDir = path.join(here, '../../tests/data/profiles');
const profiles = readdirSync(profilesDir).filter((name) => name.endsWith('.DATA')).map((name) => ({
  name,
  bytes: new Uint8Array(readFileSync(path.join(profilesDir, name))),
  fields: JSON.parse(readFileSync(path.join(profilesDir, name.replace(/\.DATA$/, '.json')), 'utf8')).fields,
}));
const codes = ['sk', 'cs', 'en'];

test('every reference profile gives its language (once chosen) and whether it holds a saved game', () => {
  assert.ok(profiles.length >= 5);
  for (const { name, bytes, fields } of profiles) {
    assert.deepEqual({ ...parse(bytes) }, {
      language: fields.HasChosenLanguage ? codes[fields.ChosenLanguage] : null,
      savedGame: fields.SavedLevelId !== null && fields.AcceptedDecisionsId !== null,
    }, name);
  }
});

// Where a profile's values lie: the class name "Yandrel.Language" stands once in the profile's
// member types and once in the language's own record, which follows the two first Booleans
// (record type, object id, name) and ends with its one member, the language number.
function offsets(bytes) {
  const text = Buffer.from(bytes).toString('latin1');
  const record = text.indexOf('Yandrel.Language', text.indexOf('Yandrel.Language') + 1) - 6;
  const number = text.indexOf('value__', record) + 'value__'.length + 2 + 4;  // type, primitive, library id
  return { firstBoolean: record - 2, language: number };
}

test('a damaged profile, another object or a language without texts gives nothing or no language', () => {
  const { bytes } = profiles.find((p) => p.name === '05_save_3.DATA');
  const edited = (edit) => { const copy = bytes.slice(); edit(copy); return copy; };
  const renamed = edited((b) => b.set(Buffer.from('Yandrel.PlayerProfileMode!'), 0x5b));
  const cases = [
    ['empty', new Uint8Array(0)],
    ['not a stream', new TextEncoder().encode('{"ChosenLanguage":1}')],
    ['another class', renamed],
    ['a Boolean that is 2', edited((b) => { b[offsets(b).firstBoolean] = 2; })],
    ['bytes after the end', Uint8Array.from([...bytes, 0])],
    ['no end record', bytes.subarray(0, bytes.length - 1)],
    ['larger than the game reads', new Uint8Array((1 << 20) + 1)],
    ['not bytes at all', 'profile'],
  ];
  for (const [what, input] of cases) assert.equal(parse(input), null, what);

  const unknownLanguage = edited((b) => { b[offsets(b).language] = 7; });
  assert.deepEqual({ ...parse(unknownLanguage) }, { language: null, savedGame: true });
  const czech = edited((b) => { b[offsets(b).language] = 1; });
  assert.deepEqual({ ...parse(czech) }, { language: 'cs', savedGame: true }, 'the offset is the language');
});

test('no cut and no changed byte of a profile makes the reader throw, and no cut reads as a profile', () => {
  for (const { name, bytes } of profiles) {
    for (let length = 0; length < bytes.length; length++) {
      assert.equal(parse(bytes.subarray(0, length)), null, `${name} cut to ${length} bytes`);
    }
    for (let at = 0; at < bytes.length; at++) {
      for (const value of [0x00, 0x7f, 0xff]) {
        const copy = bytes.slice();
        copy[at] = value;
        const result = parse(copy);
        assert.ok(result === null || (typeof result.savedGame === 'boolean' &&
          (result.language === null || codes.includes(result.language))), `${name}: byte ${at} = ${value}`);
      }
    }
  }
});
