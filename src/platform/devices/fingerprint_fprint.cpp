// Fingerprint readers on libfprint.
//
// libfprint is asynchronous and single-threaded: it enumerates by iterating
// GLib's global default main context and several drivers attach their
// sources there, so it must live on the thread that owns that context. In
// this program that is the user-interface thread, whose Qt event dispatcher
// iterates it; libfprint's long work (image processing, matching) already
// runs in its own threads, so the windows never block. Results reach the
// windows through queued calls, never from inside a libfprint callback, so
// a window may close itself in a handler.
//
// Qt's "signals" and "slots" keywords would break the glib headers (a struct
// member is named "signals"), and in a unity build Qt's headers may come
// first: the keywords are lifted around them.
#pragma push_macro("signals")
#pragma push_macro("slots")
#undef signals
#undef slots
#include <fprint.h>
#pragma pop_macro("slots")
#pragma pop_macro("signals")

#include "platform/devices/fingerprint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QTimer>

#include <map>
#include <stdexcept>

namespace platform::fingerprint {

namespace {

std::function<std::shared_ptr<Devices>()> &factory()
{
    // Built on the first call, so it exists whether SetDevicesFactory or OpenDevices comes first.
    // Empty means that libfprint's readers are used.
    static std::function<std::shared_ptr<Devices>()> f;
    return f;
}

QImage pictureOf(FpPrint *print)
{
    // A failed scan may bring no print, and a print may carry no image; both give a null picture.
    if (!print) return {};
    FpImage *image = fp_print_get_image(print);
    if (!image) return {};
    gsize length = 0;
    const guchar *data = fp_image_get_data(image, &length);
    const int width = int(fp_image_get_width(image));
    const int height = int(fp_image_get_height(image));
    // One byte per pixel is expected: a scan of 200 by 300 needs at least 60000 bytes, and with
    // fewer QImage would read past the buffer.
    if (!data || width <= 0 || height <= 0 || length < gsize(width) * gsize(height)) return {};
    // QImage only wraps the buffer it is given, which goes away with the print; copy() makes a
    // picture that outlives it.
    return QImage(data, width, height, width, QImage::Format_Grayscale8).copy();
}

// Translates libfprint's retry codes into the Quality codes windows know. A swipe that was too
// short becomes 6 (not enough features); a code without a counterpart becomes 1 (no information).
int qualityOfRetry(int code)
{
    switch (code) {
    case FP_DEVICE_RETRY_TOO_SHORT:
        return QualityNotEnoughFeatures;
    case FP_DEVICE_RETRY_CENTER_FINGER:
        return QualityNoCentralRegion;
    default:
        return QualityNoInfo;
    }
}

// Runs fn on the user-interface thread after the current libfprint callback
// has returned, and only while target still exists.
template <class F> void later(QObject *target, F fn)
{
    // The closures passed here hold their target as a plain pointer, so the guard is tested before
    // fn can touch it.
    QPointer<QObject> guard(target);
    QMetaObject::invokeMethod(
        target,
        [guard, fn = std::move(fn)]() mutable {
            if (guard) fn();
        },
        Qt::QueuedConnection);
}

// One device: opened on first use and kept open for the program's life;
// one operation at a time. A new operation cancels the running one and
// starts when the device has finished with it.
class Slot {
public:
    using Starter = std::function<void(GError *openError)>;

    // Takes a reference of its own, so the device outlives the list it was found in. The signal is
    // given a plain pointer to this slot, which stays good because Library never deletes its
    // slots.
    explicit Slot(FpDevice *device) : device_(FP_DEVICE(g_object_ref(device)))
    {
        g_signal_connect(device_, "removed", G_CALLBACK(&Slot::onRemoved), this);
    }

    FpDevice *device() const { return device_; }
    bool removed() const { return removed_; }

    // Told when the reader is unplugged, while they listen.
    void listen(const void *owner, std::function<void()> onRemoved)
    {
        listeners_[owner] = std::move(onRemoved);
    }
    void unlisten(const void *owner) { listeners_.erase(owner); }

    // Queues start as the one operation to come; one still queued is replaced and its starter is
    // never called. With A running, run(B) and then run(C) cancel A, drop B and start C once A has
    // ended.
    void run(const void *owner, Starter start)
    {
        next_ = std::move(start);
        nextOwner_ = owner;
        // This only asks the device to stop. The running operation still ends through its own
        // callback, which calls finished(), and that starts the queued one.
        if (cancellable_) g_cancellable_cancel(cancellable_);
        pump();
    }

    // Touches only what this owner queued or runs: several readers and registrations share one
    // slot, and closing one window must not stop another's scan.
    void cancel(const void *owner)
    {
        if (nextOwner_ == owner) {
            next_ = nullptr;
            nextOwner_ = nullptr;
        }
        if (currentOwner_ == owner && cancellable_) g_cancellable_cancel(cancellable_);
    }

    // Belongs to the running operation and is null between operations. A starter may use it
    // because pump() creates it before calling the starter.
    GCancellable *cancellable() const { return cancellable_; }

    // Every operation ends here, whatever its outcome.
    void finished()
    {
        busy_ = false;
        currentOwner_ = nullptr;
        // Dropped before pump(), so that the next operation gets a cancellable of its own and does
        // not begin already cancelled.
        g_clear_object(&cancellable_);
        pump();
    }

private:
    // Starts the queued operation when the device is free, opening the device first if needed. It
    // may be called at any time: while the device is busy or opening it does nothing, and
    // finished() or onOpened calls it again.
    void pump()
    {
        if (busy_ || opening_ || !next_) return;
        if (!opened_) {
            opening_ = true;
            // Opening is given no cancellable. A cancel() meanwhile just empties next_, and the
            // device stays open for a later operation.
            fp_device_open(device_, nullptr, &Slot::onOpened, this);
            return;
        }
        // Moved to a local and next_ emptied before the call, since a starter may end its
        // operation at once and so come back into pump() through finished().
        Starter start = std::move(next_);
        next_ = nullptr;
        currentOwner_ = nextOwner_;
        nextOwner_ = nullptr;
        busy_ = true;
        cancellable_ = g_cancellable_new();
        start(nullptr);
    }

    static void onRemoved(FpDevice *, gpointer data)
    {
        auto *self = static_cast<Slot *>(data);
        self->removed_ = true;
        // Goes through a copy, so that a listener may call listen or unlisten without upsetting
        // the loop.
        const auto listeners = self->listeners_;
        for (const auto &[owner, tell] : listeners)
            tell();
    }

    static void onOpened(GObject *source, GAsyncResult *result, gpointer data)
    {
        auto *self = static_cast<Slot *>(data);
        GError *error = nullptr;
        self->opening_ = false;
        // A device that is already open serves as well as one just opened, so that error counts as
        // success.
        if (fp_device_open_finish(FP_DEVICE(source), result, &error) ||
            g_error_matches(error, FP_DEVICE_ERROR, FP_DEVICE_ERROR_ALREADY_OPEN)) {
            self->opened_ = true;
            g_clear_error(&error);
            self->pump();
            return;
        }
        // The starter is told of the failure instead of being run. opened_ stays false, so the
        // next run() tries to open the device again.
        Starter start = std::move(self->next_);
        self->next_ = nullptr;
        self->nextOwner_ = nullptr;
        // busy_ was never set on this path, so a starter given an error must not call finished().
        // The starter is empty when its owner cancelled during the opening. The error is freed
        // right after the call, so starters copy what they need of it.
        if (start) start(error);
        g_clear_error(&error);
    }

    FpDevice *device_;
    bool removed_ = false;
    std::map<const void *, std::function<void()>> listeners_;
    bool opened_ = false;
    bool opening_ = false;
    bool busy_ = false;
    GCancellable *cancellable_ = nullptr;
    const void *currentOwner_ = nullptr;
    Starter next_;
    const void *nextOwner_ = nullptr;
};

// The library's context and its devices, for the program's life (devices
// stay open so that a reader is not re-initialised for every window).
class Library {
public:
    static Library &instance()
    {
        // Made on first use and never deleted, so no destructor runs at exit while a device may
        // still be at work. The first call must come on the thread that iterates GLib's default
        // context.
        static Library *library = new Library;
        return *library;
    }

    std::vector<Slot *> devices;

private:
    Library()
    {
        // Comes before the context is made, so that the events of its devices are already being
        // served.
        ensureGlibIsIterated();
        context_ = fp_context_new();
        GPtrArray *found = fp_context_get_devices(context_);
        for (guint i = 0; found && i < found->len; ++i)
            devices.push_back(new Slot(FP_DEVICE(g_ptr_array_index(found, i))));
    }

    // Qt normally iterates GLib's default context; where it was built or
    // started without GLib, iterate it from a timer.
    static void ensureGlibIsIterated()
    {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        // Recognised by the dispatcher's class name, such as QEventDispatcherGlib.
        if (dispatcher && QByteArray(dispatcher->metaObject()->className()).contains("Glib")) return;
        auto *timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, [] {
            // Handles everything that is ready and returns; FALSE keeps it from blocking the
            // windows when nothing is.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
        timer->start(10);
    }

    FpContext *context_ = nullptr;
};

// Turns stored templates back into libfprint prints. The array owns its prints and releases them
// when its last reference goes.
GPtrArray *galleryOf(const std::vector<Template> &templates)
{
    GPtrArray *gallery = g_ptr_array_new_with_free_func(g_object_unref);
    for (const Template &t : templates) {
        const QByteArray bytes = t.Export();
        // Passed over before libfprint sees them, for the reason given in Template::Import. Bytes
        // that cannot be deserialized are left out too, so the gallery may be empty even when
        // templates were given.
        if (bytes.size() <= 3) continue;
        GError *error = nullptr;
        FpPrint *print = fp_print_deserialize(reinterpret_cast<const guchar *>(bytes.constData()),
                                              gsize(bytes.size()), &error);
        g_clear_error(&error);
        if (print) g_ptr_array_add(gallery, print);
    }
    return gallery;
}

class FprintReader;

// What one Verify carries through libfprint's callbacks. It is made when the slot starts the
// operation and deleted in end(), its gallery with it. The reader may be destroyed before then,
// hence the QPointer; the slot may not, hence the plain pointer.
struct VerifyOp {
    Slot *slot;
    QPointer<FprintReader> reader;
    quint64 generation;
    GPtrArray *gallery;
    guint index = 0;
    ~VerifyOp() { g_ptr_array_unref(gallery); }
};

class FprintReader : public Reader {
public:
    explicit FprintReader(Slot *slot) : slot_(slot) {}
    // The running scan still ends through its callback, which then finds the QPointer null and
    // delivers nothing.
    ~FprintReader() override { slot_->cancel(this); }

    QString Name() const override { return QString::fromUtf8(fp_device_get_name(slot_->device())); }

    void Verify(std::vector<Template> registered) override
    {
        // Each Verify and each Cancel raises the number, so a result queued under an older one is
        // dropped on arrival.
        const quint64 generation = ++generation_;
        Slot *slot = slot_;
        QPointer<FprintReader> self(this);
        // The starter may run much later, after another operation has ended or the device has
        // opened, so it holds its own copy of the templates and does not rely on this reader still
        // existing.
        slot->run(this, [slot, self, generation, registered](GError *openError) {
            if (openError) {
                // A device that will not open is reported as a failed scan: Converted stays false
                // and Matched stays -1.
                Sample sample;
                sample.ErrorText = QString::fromUtf8(openError->message);
                deliver(self, generation, sample);
                return;
            }
            auto *op = new VerifyOp{slot, self, generation, galleryOf(registered)};
            start(op);
        });
    }

    void Cancel() override
    {
        // Cancelling the device alone would not do: a sample may already be waiting in the event
        // queue, and the new number makes it stale.
        ++generation_;
        slot_->cancel(this);
    }

private:
    static void deliver(QPointer<FprintReader> reader, quint64 generation, Sample sample)
    {
        // The generation is compared inside the queued call, not here, since Verify or Cancel may
        // be called between the two.
        if (!reader) return;
        FprintReader *r = reader.data();
        later(r, [r, generation, sample] {
            if (r->generation_ == generation) emit r->SampleAcquired(sample);
        });
    }

    static void start(VerifyOp *op)
    {
        FpDevice *device = op->slot->device();
        GCancellable *cancellable = op->slot->cancellable();
        // With nothing to compare, a plain capture is preferred and identification comes second.
        if (op->gallery->len == 0) {
            if (fp_device_has_feature(device, FP_DEVICE_FEATURE_CAPTURE)) {
                fp_device_capture(device, TRUE, cancellable, &FprintReader::onCaptured, op);
            } else if (fp_device_has_feature(device, FP_DEVICE_FEATURE_IDENTIFY)) {
                fp_device_identify(device, op->gallery, cancellable, nullptr, nullptr, nullptr,
                                   &FprintReader::onIdentified, op);
            } else {
                // Such a reader can only scan against a template: nothing to wait for.
                end(op);
            }
        } else if (fp_device_has_feature(device, FP_DEVICE_FEATURE_IDENTIFY)) {
            fp_device_identify(device, op->gallery, cancellable, nullptr, nullptr, nullptr,
                               &FprintReader::onIdentified, op);
        } else {
            // One template at a time, beginning with index 0; onVerified moves on to the next.
            fp_device_verify(device, FP_PRINT(g_ptr_array_index(op->gallery, op->index)), cancellable,
                             nullptr, nullptr, nullptr, &FprintReader::onVerified, op);
        }
    }

    static void end(VerifyOp *op)
    {
        // The slot is read before op is deleted, and finished() comes last because it may start
        // the next operation straight away. Each VerifyOp must pass here exactly once, or the slot
        // stays busy.
        Slot *slot = op->slot;
        delete op;
        slot->finished();
    }

    // A finished scan: reports it unless it was cancelled.
    static void report(VerifyOp *op, GError *error, FpPrint *scanned, int matched)
    {
        // A cancelled scan raises nothing, but must still go through end() to free the slot for
        // whatever replaced it.
        if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            end(op);
            return;
        }
        Sample sample;
        // Any error makes the scan unusable, a request to try again included. The error and the
        // print remain the caller's to free.
        sample.Converted = error == nullptr;
        sample.Picture = pictureOf(scanned);
        sample.Matched = matched;
        if (error) sample.ErrorText = QString::fromUtf8(error->message);
        deliver(op->reader, op->generation, sample);
        end(op);
    }

    // Ends a scan made without templates: Matched keeps its -1, and the sample only says whether a
    // finger was read and what it looked like.
    static void onCaptured(GObject *source, GAsyncResult *result, gpointer data)
    {
        auto *op = static_cast<VerifyOp *>(data);
        GError *error = nullptr;
        FpImage *image = fp_device_capture_finish(FP_DEVICE(source), result, &error);
        if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            g_error_free(error);
            end(op);
            return;
        }
        Sample sample;
        sample.Converted = image != nullptr;
        if (image) {
            gsize length = 0;
            const guchar *bytes = fp_image_get_data(image, &length);
            const int w = int(fp_image_get_width(image)), h = int(fp_image_get_height(image));
            if (bytes && w > 0 && h > 0 && length >= gsize(w) * gsize(h))
                sample.Picture = QImage(bytes, w, h, w, QImage::Format_Grayscale8).copy();
            // Released only now, since the pixels copied above belong to the image.
            g_object_unref(image);
        }
        if (error) {
            sample.ErrorText = QString::fromUtf8(error->message);
            g_error_free(error);
        }
        deliver(op->reader, op->generation, sample);
        end(op);
    }

    static void onIdentified(GObject *source, GAsyncResult *result, gpointer data)
    {
        auto *op = static_cast<VerifyOp *>(data);
        GError *error = nullptr;
        FpPrint *match = nullptr;
        FpPrint *scanned = nullptr;
        fp_device_identify_finish(FP_DEVICE(source), result, &match, &scanned, &error);
        int matched = -1;
        // The match is one of the gallery's own objects, so comparing pointers is enough to find
        // its index.
        for (guint i = 0; match && i < op->gallery->len; ++i) {
            if (g_ptr_array_index(op->gallery, i) == match) matched = int(i);
        }
        report(op, error, scanned, matched);
        // report() has deleted op and the gallery by now, so op must not be used here. The match
        // and the scanned print are references of their own and are released separately.
        g_clear_object(&match);
        g_clear_object(&scanned);
        g_clear_error(&error);
    }

    // Readers that cannot identify are asked template by template, each
    // with a finger of its own, until one matches.
    static void onVerified(GObject *source, GAsyncResult *result, gpointer data)
    {
        auto *op = static_cast<VerifyOp *>(data);
        GError *error = nullptr;
        gboolean match = FALSE;
        FpPrint *scanned = nullptr;
        fp_device_verify_finish(FP_DEVICE(source), result, &match, &scanned, &error);
        // With three templates, misses at index 0 and 1 each ask for another finger; a miss at
        // index 2 is reported as -1. An error ends the series at once. Meanwhile the same op and
        // cancellable stay in use and the slot stays busy, so a cancel stops the whole series.
        if (!error && !match && op->index + 1 < op->gallery->len) {
            g_clear_object(&scanned);
            ++op->index;
            fp_device_verify(op->slot->device(), FP_PRINT(g_ptr_array_index(op->gallery, op->index)),
                             op->slot->cancellable(), nullptr, nullptr, nullptr, &FprintReader::onVerified,
                             op);
            return;
        }
        report(op, error, scanned, match ? int(op->index) : -1);
        g_clear_object(&scanned);
        g_clear_error(&error);
    }

    // Shared with other readers and registrations on the same device, and never owned.
    Slot *slot_;
    quint64 generation_ = 0;
};

class FprintRegistration;

// Carried by one enrollment from Start to onEnrolled, which deletes it. The registration may be
// gone by then, so it is held by a QPointer.
struct EnrollOp {
    Slot *slot;
    QPointer<FprintRegistration> owner;
    quint64 generation;
};

class FprintRegistration : public Registration {
public:
    // A null slot means that no reader is attached; such a registration can still be started and
    // then reports just that.
    explicit FprintRegistration(Slot *slot) : slot_(slot)
    {
        if (!slot_) return;
        QPointer<FprintRegistration> self(this);
        // Not tied to a generation: an unplugged reader is reported whether or not an enrollment
        // is running.
        slot_->listen(this, [self] {
            if (self) later(self.data(), [r = self.data()] { emit r->DevDisconnected(); });
        });
    }
    ~FprintRegistration() override
    {
        if (slot_) {
            // The slot outlives this object, so its entry is taken out of the listeners here, or
            // one would be left behind for each registration ever made.
            slot_->unlisten(this);
            slot_->cancel(this);
        }
    }

    void Start() override
    {
        const quint64 generation = ++generation_;
        if (!slot_ || slot_->removed()) {
            // Queued even though the answer is known, so that Start returns before any handler
            // runs, as with a real reader. A Cancel in between silences it.
            later(this, [this, generation] {
                if (generation_ == generation) emit DevDisconnected();
            });
            return;
        }
        Slot *slot = slot_;
        QPointer<FprintRegistration> self(this);
        slot->run(this, [slot, self, generation](GError *openError) {
            if (openError) {
                // Copied out because the slot frees the error as soon as this starter returns. No
                // EnrollOp exists yet, so there is nothing to end.
                const int code = openError->code;
                post(self, generation, [code](FprintRegistration *r) { emit r->Error(code); });
                return;
            }
            // Posted before the enrollment begins, so it arrives ahead of the first sample.
            post(self, generation, [](FprintRegistration *r) { emit r->DevConnected(); });
            auto *op = new EnrollOp{slot, self, generation};
            FpPrint *print = fp_print_new(slot->device());
            // The same op serves both callbacks. No destroy function is given for it, because
            // onEnrolled deletes it after the last progress report.
            fp_device_enroll(slot->device(), print, slot->cancellable(), &FprintRegistration::onProgress, op,
                             nullptr, &FprintRegistration::onEnrolled, op);
        });
    }

    void Cancel() override
    {
        // Silences events already queued; the slot then stops the device, or drops the enrollment
        // if it has not begun.
        ++generation_;
        if (slot_) slot_->cancel(this);
    }

private:
    // Queues fn for the registration and runs it only if no Start or Cancel came meanwhile. It is
    // called from callbacks, when the owner may already be gone.
    template <class F> static void post(QPointer<FprintRegistration> owner, quint64 generation, F fn)
    {
        if (!owner) return;
        FprintRegistration *r = owner.data();
        later(r, [r, generation, fn] {
            if (r->generation_ == generation) fn(r);
        });
    }

    // Called during enrollment for each sample, good or bad. The print and the error remain
    // libfprint's and are not freed here.
    static void onProgress(FpDevice *, gint, FpPrint *print, gpointer data, GError *error)
    {
        auto *op = static_cast<EnrollOp *>(data);
        // A scan to be repeated raises only SampleQuality, with no picture, and the enrollment
        // goes on.
        if (error) {
            const int quality = qualityOfRetry(error->code);
            post(op->owner, op->generation,
                 [quality](FprintRegistration *r) { emit r->SampleQuality(quality); });
            return;
        }
        const QImage picture = pictureOf(print);
        post(op->owner, op->generation, [picture](FprintRegistration *r) {
            // Both are raised in one queued call, so no other event falls between a sample and its
            // quality.
            emit r->SampleReady(picture);
            emit r->SampleQuality(QualityGood);
        });
    }

    // Every enrollment that began ends here: finished, failed or cancelled. A cancelled one raises
    // nothing but still frees the slot.
    static void onEnrolled(GObject *source, GAsyncResult *result, gpointer data)
    {
        auto *op = static_cast<EnrollOp *>(data);
        GError *error = nullptr;
        FpPrint *print = fp_device_enroll_finish(FP_DEVICE(source), result, &error);
        if (print) {
            guchar *bytes = nullptr;
            gsize length = 0;
            // A finished print that cannot be serialized fills error, so it is reported by the
            // branch below instead of as Done.
            if (fp_print_serialize(print, &bytes, &length, &error)) {
                const Template t =
                    Template::FromBytes(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length)));
                g_free(bytes);
                post(op->owner, op->generation, [t](FprintRegistration *r) { emit r->Done(t); });
            }
            g_object_unref(print);
        }
        if (error && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
            // An unplugged reader is told as a disconnection, not as an error code.
            if (g_error_matches(error, FP_DEVICE_ERROR, FP_DEVICE_ERROR_REMOVED)) {
                post(op->owner, op->generation, [](FprintRegistration *r) { emit r->DevDisconnected(); });
            } else {
                const int code = error->code;
                post(op->owner, op->generation, [code](FprintRegistration *r) { emit r->Error(code); });
            }
        }
        g_clear_error(&error);
        // As with a scan, the slot is read first, op deleted next, and finished() called last
        // because it may begin another operation.
        Slot *slot = op->slot;
        delete op;
        slot->finished();
    }

    Slot *slot_;
    quint64 generation_ = 0;
};

class FprintDevices : public Devices {
public:
    // Counted anew on each call, so the number falls when a reader is unplugged, and an index from
    // an earlier call may then name another reader.
    int Count() override { return int(attached().size()); }

    std::shared_ptr<Reader> Item(int index) override
    {
        const auto readers = attached();
        if (index < 1 || index > int(readers.size())) return nullptr;
        // Each call makes a new reader on the shared slot, so a Verify on one cancels what another
        // one has running on that device.
        return std::make_shared<FprintReader>(readers[size_t(index - 1)]);
    }

    std::unique_ptr<Registration> NewRegistration() override
    {
        const auto readers = attached();
        return std::make_unique<FprintRegistration>(readers.empty() ? nullptr : readers.front());
    }

private:
    // With two readers of which the first was unplugged, Count gives 1, Item(1) the second reader
    // and Item(2) null.
    static std::vector<Slot *> attached()
    {
        std::vector<Slot *> readers;
        for (Slot *slot : Library::instance().devices) {
            if (!slot->removed()) readers.push_back(slot);
        }
        return readers;
    }
};

} // namespace

int Template::Import(const QByteArray &bytes)
{
    // libfprint asserts (aborts) on shorter input instead of refusing it.
    if (bytes.size() <= 3) {
        bytes_.clear();
        return 1;
    }
    GError *error = nullptr;
    FpPrint *print = fp_print_deserialize(reinterpret_cast<const guchar *>(bytes.constData()),
                                          gsize(bytes.size()), &error);
    if (!print) {
        // An error code of 0 is turned into 1, because 0 tells the caller that the import
        // succeeded.
        const int code = error ? (error->code ? error->code : 1) : 1;
        g_clear_error(&error);
        bytes_.clear();
        return code;
    }
    // The print was made only to prove that the bytes can be read; the template keeps the bytes
    // themselves.
    g_object_unref(print);
    bytes_ = bytes;
    return 0;
}

// The first 16 of the 40 hex digits of the bytes' SHA-1, in upper case: equal bytes give the same
// name everywhere, and an empty template gives an empty one.
QString Template::InstanceID() const
{
    if (bytes_.isEmpty()) return {};
    return QString::fromLatin1(QCryptographicHash::hash(bytes_, QCryptographicHash::Sha1).toHex().left(16))
        .toUpper();
}

// Makes no check, unlike Import, so it is meant for bytes that libfprint has just serialized.
Template Template::FromBytes(QByteArray bytes)
{
    Template t;
    t.bytes_ = std::move(bytes);
    return t;
}

std::shared_ptr<Devices> OpenDevices()
{
    // The first call fetches the installed function and the second runs it. Without one, the new
    // object is cheap: it holds no state, and the devices themselves live in Library.
    if (factory()) return factory()();
    return std::make_shared<FprintDevices>();
}

void SetDevicesFactory(std::function<std::shared_ptr<Devices>()> f)
{
    // Affects later calls of OpenDevices only; devices already handed out stay as they are.
    factory() = std::move(f);
}

} // namespace platform::fingerprint
