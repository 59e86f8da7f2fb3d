// Dictation's speech recognition: PocketSphinx with its US English model, the
// microphone through sphinxbase's audio input. The decoder runs on a thread
// of its own; each phrase (an utterance ended by silence) is handed to the
// window's thread. A build without PocketSphinx has no microphone recogniser
// and dictation says so.

#include "editor/dictation.h"

#ifdef RAD_HAVE_POCKETSPHINX

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

extern "C" {
#include <pocketsphinx.h>
#include <sphinxbase/ad.h>
#include <sphinxbase/err.h>
}

namespace editor {

namespace {

const char *kModelDir = "/usr/share/pocketsphinx/model/en-us";

// Where the audio comes from: the microphone, or a recording of 16 kHz
// 16-bit mono samples (for tests).
class Source {
public:
    // The recogniser calls open() and close() on the thread that starts and stops it, but read()
    // on the decoder thread. close() must therefore wait until that thread has been joined.
    virtual ~Source() = default;
    virtual bool open(QString *error) = 0;
    // Samples read (0 for none yet, -1 at the end).
    virtual int read(int16 *buffer, int max) = 0;
    virtual void close() = 0;
};

class Microphone : public Source {
public:
    bool open(QString *error) override
    {
        ad_ = ad_open_dev(nullptr, 16000);
        if (!ad_ || ad_start_rec(ad_) < 0) {
            // Also releases a device that opened but would not start recording.
            close();
            *error = QStringLiteral("No microphone could be opened for dictation.");
            return false;
        }
        return true;
    }
    int read(int16 *buffer, int max) override
    {
        const int32 n = ad_read(ad_, buffer, max);
        // Without this pause the decoder loop would spin while no samples are waiting. 20 ms is
        // 320 samples at 16 kHz, well within the 2048 the loop's buffer holds.
        if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return n;
    }
    void close() override
    {
        if (ad_) ad_close(ad_);
        ad_ = nullptr;
    }

private:
    ad_rec_t *ad_ = nullptr;
};

class Recording : public Source {
public:
    explicit Recording(QString path) : path_(std::move(path)) {}
    bool open(QString *error) override
    {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("The recording could not be read: ") + path_;
            return false;
        }
        data_ = f.readAll();
        // Opening again plays the recording from its start.
        at_ = 0;
        return true;
    }
    int read(int16 *buffer, int max) override
    {
        // at_ counts bytes and a sample takes two, so an odd last byte is ignored: 5 bytes give 2
        // samples, and the next read returns -1.
        const qsizetype samples = (data_.size() - at_) / 2;
        if (samples <= 0) return -1;
        const int n = static_cast<int>(std::min<qsizetype>(samples, max));
        memcpy(buffer, data_.constData() + at_, size_t(n) * 2);
        at_ += qsizetype(n) * 2;
        return n;
    }
    void close() override {}

private:
    QString path_;
    QByteArray data_;
    qsizetype at_ = 0;
};

class SphinxRecognizer : public Recognizer {
public:
    explicit SphinxRecognizer(std::unique_ptr<Source> source) : source_(std::move(source)) {}
    ~SphinxRecognizer() override
    {
        // The thread uses decoder_, so it has to be joined before the decoder is freed.
        Stop();
        if (decoder_) ps_free(decoder_);
    }

    bool Start(QString *error) override
    {
        if (running_) return true;
        // The decoder outlives Stop(), so the model is loaded only at the first successful start.
        if (!decoder_) {
            err_set_logfp(nullptr); // the decoder's log stays out of the program's output
            const QByteArray hmm = QByteArray(kModelDir) + "/en-us";
            const QByteArray lm = QByteArray(kModelDir) + "/en-us.lm.bin";
            const QByteArray dict = QByteArray(kModelDir) + "/cmudict-en-us.dict";
            if (!QFile::exists(QString::fromLatin1(hmm)) || !QFile::exists(QString::fromLatin1(lm))) {
                *error = QStringLiteral("Dictation is not available: the speech model is not installed.");
                return false;
            }
            cmd_ln_t *config =
                cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                            dict.constData(), "-logfn", "/dev/null", nullptr);
            decoder_ = config ? ps_init(config) : nullptr;
            // ps_init keeps its own reference to the configuration, so this one is released
            // whether or not loading worked.
            if (config) cmd_ln_free_r(config);
            if (!decoder_) {
                *error = QStringLiteral("Dictation is not available: the speech model could not be loaded.");
                return false;
            }
        }
        // Opened before running_ is set, so a failure leaves the recogniser stopped and Start()
        // can be tried again.
        if (!source_->open(error)) return false;
        // Must be set before the thread exists, or decode() could find it false and leave at once.
        running_ = true;
        // Each start gets a new flag. Phrases still queued from an earlier run hold the old one,
        // which stays false, so they cannot slip into the new run.
        alive_ = std::make_shared<std::atomic<bool>>(true);
        thread_ = std::thread([this, alive = alive_] { decode(alive); });
        return true;
    }

    void Stop() override
    {
        if (!running_) return;
        // The order matters: the loop is told to end, queued phrases are disabled, the thread is
        // joined, and only then is the source closed, since read() may be using it until the join
        // returns.
        running_ = false;
        alive_->store(false);
        if (thread_.joinable()) thread_.join();
        source_->close();
    }

private:
    void deliver(const std::shared_ptr<std::atomic<bool>> &alive, const QString &phrase)
    {
        if (phrase.isEmpty()) return;
        // Posts the phrase to the application object's thread, where it runs later from the event
        // loop. The recogniser may be gone by then, so the lambda tests the shared flag before it
        // touches onPhrase through this. That holds as long as Stop() and the destructor run on
        // that same thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive, phrase] {
                if (alive->load() && onPhrase) onPhrase(phrase);
            },
            Qt::QueuedConnection);
    }

    void decode(std::shared_ptr<std::atomic<bool>> alive)
    {
        int16 buffer[2048];
        ps_start_utt(decoder_);
        bool inSpeech = false;
        while (running_) {
            const int n = source_->read(buffer, 2048);
            if (n < 0) break;
            if (n > 0) ps_process_raw(decoder_, buffer, n, FALSE, FALSE);
            const bool speaking = ps_get_in_speech(decoder_);
            // Remembers that speech was heard, so silence before the first word does not end the
            // utterance. Silence, speech, silence gives one phrase, at the second silence.
            if (speaking) inSpeech = true;
            if (!speaking && inSpeech) {
                // Silence after speech ends the phrase.
                ps_end_utt(decoder_);
                deliver(alive, hypothesis());
                ps_start_utt(decoder_);
                inSpeech = false;
            }
        }
        ps_end_utt(decoder_);
        // When the source ends by itself running_ is still true, so the last words of a recording
        // are delivered even without silence after them. An empty result is dropped in deliver().
        if (inSpeech || running_) deliver(alive, hypothesis());
    }

    QString hypothesis()
    {
        int32 score = 0;
        // The text belongs to the decoder, so it is copied into a QString before the next
        // utterance starts. No hypothesis becomes an empty string.
        const char *hyp = ps_get_hyp(decoder_, &score);
        return hyp ? QString::fromUtf8(hyp).trimmed() : QString();
    }

    std::unique_ptr<Source> source_;
    ps_decoder_t *decoder_ = nullptr;
    std::atomic<bool> running_{false};
    std::shared_ptr<std::atomic<bool>> alive_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<Recognizer> MicrophoneRecognizer()
{
    return std::make_unique<SphinxRecognizer>(std::make_unique<Microphone>());
}

std::unique_ptr<Recognizer> RecordingRecognizer(const QString &rawFile)
{
    return std::make_unique<SphinxRecognizer>(std::make_unique<Recording>(rawFile));
}

} // namespace editor

#else

namespace editor {

// Both factories exist in this build too, so callers link unchanged but must test the result for
// null.
std::unique_ptr<Recognizer> MicrophoneRecognizer()
{
    return nullptr;
}

std::unique_ptr<Recognizer> RecordingRecognizer(const QString &)
{
    return nullptr;
}

} // namespace editor

#endif
