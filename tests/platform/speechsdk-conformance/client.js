// Recognises a script of audio with the official JavaScript speech SDK and
// prints one line per event, in the form the C++ side prints them.
// Usage: node client.js <recognizer|transcriber> <endpoint> <key> <language> <audio bytes>
"use strict";
const sdk = require("microsoft-cognitiveservices-speech-sdk");

const [mode, endpoint, key, language, bytesText] = process.argv.slice(2);
const audioBytes = parseInt(bytesText, 10);
const out = (line) => process.stdout.write(line + "\n");
// The C++ side's names of the error codes.
const codeName = (c) => {
    const name = sdk.CancellationErrorCode[c];
    return name === "BadRequestParameters" ? "BadRequest" : name;
};

const format = sdk.AudioStreamFormat.getWaveFormatPCM(16000, 16, 1);
const stream = sdk.AudioInputStream.createPushStream(format);
const audioConfig = sdk.AudioConfig.fromStreamInput(stream);
const speechConfig = sdk.SpeechConfig.fromEndpoint(new URL(endpoint), key);
speechConfig.speechRecognitionLanguage = language;
speechConfig.outputFormat = sdk.OutputFormat.Detailed;
speechConfig.requestWordLevelTimestamps();

let finished = false;
let recognizer;
const finish = () => {
    if (finished) return;
    finished = true;
    // Lets late events show before the end.
    setTimeout(() => {
        const stop = mode === "transcriber" ? "stopTranscribingAsync" : "stopContinuousRecognitionAsync";
        recognizer[stop](() => { out("END"); recognizer.close(); process.exit(0); },
                         (e) => { out("END"); process.exit(0); });
    }, 300);
};

if (mode === "transcriber") {
    speechConfig.setProperty(sdk.PropertyId.SpeechServiceResponse_DiarizeIntermediateResults, "true");
    recognizer = new sdk.ConversationTranscriber(speechConfig, audioConfig);
    recognizer.transcribing = (s, e) => out(`Transcribing|${e.result.speakerId || ""}|${e.result.text}`);
    recognizer.transcribed = (s, e) => out(`Transcribed|${sdk.ResultReason[e.result.reason]}|${e.result.speakerId || ""}|`
        + `${e.result.reason === sdk.ResultReason.RecognizedSpeech ? e.result.text : ""}|${e.result.offset}|${e.result.duration}`);
} else {
    recognizer = new sdk.SpeechRecognizer(speechConfig, audioConfig);
    recognizer.recognizing = (s, e) => out(`Recognizing|${e.result.text}`);
    recognizer.recognized = (s, e) => out(`Recognized|${sdk.ResultReason[e.result.reason]}|`
        + `${e.result.reason === sdk.ResultReason.RecognizedSpeech ? e.result.text : ""}|${e.result.offset}|${e.result.duration}`);
}
recognizer.sessionStarted = () => out("SessionStarted");
recognizer.sessionStopped = () => { out("SessionStopped"); finish(); };
recognizer.canceled = (s, e) => {
    out(`Canceled|${sdk.CancellationReason[e.reason]}|${codeName(e.errorCode)}`);
    if (e.errorDetails) process.stderr.write(`details: ${e.errorDetails}\n`);
    if (e.reason === sdk.CancellationReason.Error) finish();
};

const started = () => {
    // Silence-free test audio: a 440 Hz tone, written in 3200-byte chunks.
    const pcm = Buffer.alloc(audioBytes);
    for (let i = 0; i + 1 < audioBytes; i += 2)
        pcm.writeInt16LE(Math.round(8000 * Math.sin(2 * Math.PI * 440 * (i / 2) / 16000)), i);
    for (let at = 0; at < audioBytes; at += 3200)
        stream.write(pcm.buffer.slice(pcm.byteOffset + at, pcm.byteOffset + Math.min(at + 3200, audioBytes)));
    stream.close();
};
const failed = (e) => { out(`StartFailed|${e}`); process.exit(1); };
if (mode === "transcriber")
    recognizer.startTranscribingAsync(started, failed);
else
    recognizer.startContinuousRecognitionAsync(started, failed);
setTimeout(() => { out("TIMEOUT"); process.exit(2); }, 20000);
