// Writes tests/data/fsrs_reference.tsv: review sequences scheduled by ts-fsrs (the version pinned in
// package.json) with its short-term rules and fuzz off and the default maximum interval. test_review
// replays every sequence through core::FsrsScheduler and compares each step.
//
//   cd scripts/fsrs_reference && npm ci && node generate.mjs
//
// The sequences are drawn from a seeded generator, so the same version writes the same table.
import { createEmptyCard, fsrs, generatorParameters } from 'ts-fsrs'
import { readFileSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'

const here = dirname(fileURLToPath(import.meta.url))
const output = join(here, '..', '..', 'tests', 'data', 'fsrs_reference.tsv')
const version = JSON.parse(readFileSync(join(here, 'node_modules', 'ts-fsrs', 'package.json'), 'utf8')).version

// mulberry32: small, seeded, the same on every machine.
function generator(seed) {
  let a = seed >>> 0
  return () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = a
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}
const random = generator(20261213)
const between = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1))
const pick = (weighted) => {
  let x = random() * weighted.reduce((sum, [, weight]) => sum + weight, 0)
  for (const [value, weight] of weighted) {
    x -= weight
    if (x < 0) return value
  }
  return weighted[weighted.length - 1][0]
}

// Days are Julian day numbers (QDate::toJulianDay); each review is at noon UTC of its day, so that the days
// between two reviews are the difference of their numbers.
const kUnixEpochJulianDay = 2440588
const kDayMs = 24 * 60 * 60 * 1000
const timeOfDay = (day) => new Date((day - kUnixEpochJulianDay) * kDayMs + kDayMs / 2)
const dayOfTime = (date) => (date.getTime() - kDayMs / 2) / kDayMs + kUnixEpochJulianDay

const retentions = [0.8, 0.85, 0.9, 0.95, 0.97]
const schedulers = new Map(
  retentions.map((retention) => [
    retention,
    fsrs(
      generatorParameters({
        request_retention: retention,
        enable_fuzz: false,
        enable_short_term: false,
      })
    ),
  ])
)

// The gap before the next review: the same day, a few days, about when it is due, early, late, or long after.
function nextDay(day, card) {
  const due = dayOfTime(card.due)
  const kind = pick([
    ['same', 18],
    ['short', 14],
    ['due', 30],
    ['early', 10],
    ['late', 14],
    ['long', 10],
    ['veryLong', 4],
  ])
  switch (kind) {
    case 'same':
      return day
    case 'short':
      return day + between(1, 3)
    case 'due':
      return Math.max(day, due)
    case 'early':
      return day + Math.floor((due - day) * random())
    case 'late':
      return due + between(1, Math.max(2, Math.round((due - day) * 0.5)))
    case 'long':
      return day + between(30, 1500)
    default:
      return day + between(2000, 12000)
  }
}

const rows = [['sequence', 'retention', 'day', 'grade', 'stability', 'difficulty', 'due_day'].join('\t')]
const kSequences = 240
for (let sequence = 1; sequence <= kSequences; ++sequence) {
  const retention = retentions[between(0, retentions.length - 1)]
  const scheduler = schedulers.get(retention)
  // Every tenth sequence climbs: right answers on their due days, mostly Easy, towards the maximum interval.
  const climbing = sequence % 10 === 0
  const steps = climbing ? between(18, 30) : between(1, 24)
  const grades = climbing
    ? [
        [3, 1],
        [4, 3],
      ]
    : [
        [1, 22],
        [2, 20],
        [3, 48],
        [4, 10],
      ]
  let day = 2460000 + between(0, 2000)
  let card = createEmptyCard(timeOfDay(day))
  for (let step = 0; step < steps; ++step) {
    if (step > 0) day = climbing ? dayOfTime(card.due) : nextDay(day, card)
    const grade = pick(grades)
    card = scheduler.next(card, timeOfDay(day), grade).card
    const due = dayOfTime(card.due)
    if (!Number.isInteger(due)) throw new Error(`due day ${due} is not a whole day`)
    rows.push([sequence, retention, day, grade, card.stability, card.difficulty, due].join('\t'))
  }
}

const header = `# ts-fsrs ${version}, enable_short_term false, enable_fuzz false, default parameters and maximum interval; written by scripts/fsrs_reference/generate.mjs`
writeFileSync(output, [header, ...rows].join('\n') + '\n')
console.log(`${rows.length - 1} steps of ${kSequences} sequences written to ${output}`)
