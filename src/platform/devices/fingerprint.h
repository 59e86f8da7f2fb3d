#pragma once
// Fingerprint readers: the attached devices, a reader that acquires a finger
// and decides itself whether it matches stored templates, templates kept as
// bytes, and a registration operation that builds a template from several
// samples and reports its progress as events.
//
// The reader layer makes every match decision; windows never compare
// templates or set thresholds. Events arrive on the user-interface thread.
//
// A program-wide factory gives the devices; tests may install their own
// (SetDevicesFactory) to drive the windows without a reader.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::fingerprint {

// Quality codes of a registration sample.
enum Quality {
    QualityGood = 0,
    QualityNoInfo = 1,
    QualityTooLight = 2,
    QualityTooDark = 3,
    QualityTooNoisy = 4,
    QualityLowContrast = 5,
    QualityNotEnoughFeatures = 6,
    QualityNoCentralRegion = 7,
};

// A registration template as stored: the reader library's own serialized
// form, so that a template enrolled on one workstation verifies on another.
class Template {
public:
    Template() = default;
    // 0 when the bytes hold a template the reader library can read (and the
    // template then holds them), else a non-zero code and the template is
    // left empty.
    int Import(const QByteArray &bytes);
    QByteArray Export() const { return bytes_; }
    bool IsEmpty() const { return bytes_.isEmpty(); }
    // A short text naming this template, for display.
    QString InstanceID() const;

    // For reader implementations: wraps bytes known to be valid.
    static Template FromBytes(QByteArray bytes);

private:
    QByteArray bytes_;
};

// One finger acquired by a reader during Verify.
struct Sample {
    // False when the reader could not turn the scan into something usable.
    bool Converted = false;
    // The scanned image where the reader gives one; null otherwise.
    QImage Picture;
    // Position in the list given to Verify of the first template that
    // matched, -1 when none did.
    int Matched = -1;
    // The reader's own words on a failed scan.
    QString ErrorText;
};

class Reader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString Name() const = 0;
    // Waits for a finger and compares it with the registered templates;
    // raises SampleAcquired once per finger. A call while one is waiting
    // replaces it (the earlier finger is never reported). With no templates
    // the reader may not be able to wait for a finger at all.
    virtual void Verify(std::vector<Template> registered) = 0;
    // Stops waiting; nothing more is raised for the running Verify.
    virtual void Cancel() = 0;

signals:
    void SampleAcquired(const platform::fingerprint::Sample &sample);
};

// Builds one registration template from as many good samples as the reader
// needs. Without a reader, Start raises DevDisconnected and nothing else.
class Registration : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void Start() = 0;
    virtual void Cancel() = 0;

signals:
    void DevConnected();
    void DevDisconnected();
    // A sample was taken; the picture is null where the reader gives none.
    void SampleReady(const QImage &picture);
    // The quality of the sample just taken (Quality codes).
    void SampleQuality(int quality);
    void Done(const platform::fingerprint::Template &pTemplate);
    void Error(int errcode);
};

class Devices {
public:
    virtual ~Devices() = default;
    virtual int Count() = 0;
    // 1-based, as the device collection counts; null when out of range.
    virtual std::shared_ptr<Reader> Item(int index) = 0;
    // An operation on the first reader (or on none, see Registration).
    virtual std::unique_ptr<Registration> NewRegistration() = 0;
};

// The attached readers. Raises std::runtime_error with a description when
// the reader library cannot be used at all.
std::shared_ptr<Devices> OpenDevices();
// Replaces the program's readers (null restores the library's).
void SetDevicesFactory(std::function<std::shared_ptr<Devices>()> factory);

} // namespace platform::fingerprint

Q_DECLARE_METATYPE(platform::fingerprint::Sample)
Q_DECLARE_METATYPE(platform::fingerprint::Template)
