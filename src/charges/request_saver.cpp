#include "charges/request_saver.h"

#include "charges/file_numbers.h"
#include "charges/fund.h"
#include "charges/request_sources.h"
#include "charges/save_values.h"
#include "charges/statements.h"
#include "common/chargeslip.h"
#include "common/classification.h"
#include "common/file_numbers.h"
#include "common/messages.h"
#include "common/save_mark.h"
#include "common/section_catalog.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_refusals.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/stockcard.h"
#include "common/textconv.h"
#include "platform/database/disk_commit.h"
#include "platform/database/save_runs.h"
#include "platform/dialogs/dialogs.h"
#include "platform/session/server_clock.h"
#include "platform/vb/vb.h"

#include <QUuid>

#include <optional>
#include <vector>

using common::Prog;
using platform::vb::Trim;
using platform::vb::Val;

namespace charges {

namespace {

class ProgramSectionPort : public SectionPort {
public:
    SectionFacts Current() const override
    {
        const auto &p = common::Prog;
        return {p.CurrentRevenueID, p.CurrentGtype, p.CurrentSectionForm, p.CurrentRefNumSuffix,
                common::SectionKindOfGroup(p.CurrentGtype).CashBasisFlag};
    }
    bool Switch(const QString &revenueId) override
    {
        const QString before = Prog.CurrentRevenueID;
        StoredProcs::SelectSection(revenueId);
        if (Prog.CurrentRevenueID == before) return false;
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
        return true;
    }
};

QString lineName(const SaveLine &line)
{
    return QStringLiteral("line %1 (%2 %3)").arg(line.row).arg(Trim(line.code), Trim(line.exam));
}

// One request written: the line walk of both windows, their differences as
// the few branches below.
class RequestWriter {
public:
    RequestWriter(const RequestSnapshot &s, const SavePlan &plan, SectionPort &sections, FundService *fund,
                  SaveOutcome &out, QString &step)
        : s_(s), plan_(plan), sections_(sections), fund_(fund), out_(out), step_(step),
          inPatient_(s.kind == common::RequestKind::InPatient),
          orMode_(!inPatient_ && s.orNumber.left(2) == QLatin1String("OR")),
          funds_(!inPatient_ && common::TextToBool(Prog.HospitalPDAF).value_or(false))
    {
        if (inPatient_ && plan.readWithChecks) remarksRead_ = plan.readWithChecks->remarks;
    }

    // Writes the request; `auditRemark`, when given, as the command's audit
    // row. With `transaction`, the numbers' stamp is its last statement and
    // commits it.
    void Run(const QString &auditRemark, platform::Transaction *transaction)
    {
        step_ = QStringLiteral("reading the ward requests and bookings again");
        if (auto closed =
                SourcesNoLongerOpen(s_, section().revenueId, [this](int row) { return plan_.Drops(row); }))
            throw SaveRefused{*closed};
        step_ = QStringLiteral("reading the discharge clearance again");
        if (auto cleared = ClearedForDischargeMeanwhile(s_, [this](int row) { return plan_.Drops(row); }))
            throw SaveRefused{*cleared};
        if (funds_ && !fund_)
            throw SaveRefused{
                {QStringLiteral("The company fund services are not available, so the charges cannot be "
                                "allocated to the fund accounts. Please contact IT Department."),
                 platform::vbCritical, common::ProgramTitle}};
        startNumbers();
        step_ = QStringLiteral("writing the save's mark");
        WriteSaveToken(out_, slip_, readerFeeSlip_);
        storeEmailAddresses();
        for (const SaveLine &line : s_.lines)
            if (!line.code.isEmpty() && !plan_.Drops(line.row)) saveLine(line);
        if (inPatient_ && s_.schedRequest) {
            step_ = QStringLiteral("marking the schedule charged");
            markScheduleCharged();
        }
        if (!inPatient_ && !Trim(s_.orNumber).isEmpty()) {
            step_ = QStringLiteral("marking the receipt charged at the cashier");
            common::Run(sql::UpdateCashCommunicationFile(s_.orNumber, section().revenueId));
        }
        storeFileNumber();
        logSupplies();
        if (!auditRemark.isEmpty()) {
            step_ = QStringLiteral("writing the audit row");
            common::Run(sql::LogUserUpdate(RecordingUser(), Prog.CurrentSectionForm, auditRemark));
        }
        drawNumbers(transaction);
    }

private:
    SectionFacts section() const { return sections_.Current(); }

    // The charge slips and request numbers are drawn at the end, with the
    // commit: their counters are shared by every workstation of the
    // department and stay locked from the draw to the commit. Until then the
    // rows are written under provisional numbers the server gives this
    // transaction alone, and the real ones are stamped on them in one
    // statement per table.
    void startNumbers()
    {
        step_ = QStringLiteral("drawing the charge slip");
        // The reader's fees go on a slip of their own where the section
        // keeps them apart. It is drawn with the request's slip whether or
        // not a fee is written on it: the status board finds it as the
        // number after the request's slip, which must never be another
        // patient's.
        const bool readerSlip = !inPatient_ && !orMode_ && Prog.SetupSeparateRFCS;
        const int slips = orMode_ ? 0 : readerSlip ? 2 : 1;
        QStringList provisional;
        for (platform::Recordset rs = common::Open(sql::NumbersAtEnd(slips)); !rs.Eof(); rs.MoveNext())
            provisional << rs.Text(QStringLiteral("Provisional"));
        if (provisional.size() != slips)
            throw platform::DbError(50000, QStringLiteral("The server gave no provisional slip numbers."));
        if (orMode_) {
            slip_ = Trim(s_.orNumber);
            return;
        }
        slip_ = provisionalSlip_ = provisional.at(0);
        if (readerSlip) readerFeeSlip_ = provisionalReaderSlip_ = provisional.at(1);
        slipSections_.push_back(common::CurrentChargeSlipContext());
    }

    // The log-in row's remarks name each line's supplies under the slip,
    // extended once for all of them: written under the provisional slip,
    // which the stamp replaces there too (the department server takes the
    // row with the stamp, and a failure of it fails the save as any of its
    // rows would). The remarks are read before the numbers are drawn, so that
    // the counters are not held for the read.
    void logSupplies()
    {
        if (suppliesLogged_.isEmpty()) return;
        const std::optional<QString> loginRemarks = remarksRead_ ? *remarksRead_ : openLoginRemarks();
        if (!loginRemarks) return;
        QString remarks = *loginRemarks;
        for (const QString &code : suppliesLogged_)
            remarks += QStringLiteral("Save supplies from In-Patient Request Entry Form: ") + slip_ +
                       QStringLiteral(" and ") + code + QStringLiteral("; ");
        try {
            common::Run(common::statements::UpdateLogRemarks(Prog.CurrentEmployeeCode, remarks));
        } catch (const std::exception &) {
            // Audit writing never interrupts the user.
        }
    }

    // The counters a slip may come from, each with the slip's form: the
    // server takes the first whose row is there.
    static void addCounters(QStringList &values, const QString &provisional,
                            const std::vector<common::ChargeSlipContext> &sections, bool isInPatient)
    {
        for (const common::ChargeSlipContext &section : sections)
            values << provisional
                   << common::ChargeSlipCallValues(common::ChargeSlipSchemeOf(section, isInPatient));
    }

    // The slips drawn from the counters of the sections noted (the first
    // that has one: a section without a counter row gives none), the request
    // numbers drawn, and all of them stamped on the rows written. A charge
    // written before the section with a counter was reached had no slip to
    // go on: only the sections reached by then may give it, and the server
    // refuses the save when none of them does. Without fund postings, which
    // need the real slip, the stamp goes to the server with the commit.
    void drawNumbers(platform::Transaction *transaction)
    {
        step_ = QStringLiteral("drawing the charge slip and the request numbers");
        QStringList batch;
        // The stock cards the program posts itself carry the provisional slip.
        if (stockCards_ && !provisionalSlip_.isEmpty())
            batch << sql::NoteProvisional(QStringLiteral("INVENTORY..tbInvStockCard"),
                                          QStringLiteral("Reference"), provisionalSlip_);
        // The save's mark takes the real slips too. Its reader's-fee column
        // is named with the request's slip, which is always drawn: a
        // reader's slip that no counter gives stays provisional there and
        // refuses nothing that was not refused before.
        if (!provisionalSlip_.isEmpty())
            for (const char *column : {"RefNum", "ReaderRefNum"})
                batch << sql::NoteProvisional(QStringLiteral("RADIOLOGY..tbRadSaveTokens"),
                                              QString::fromLatin1(column), provisionalSlip_);
        QStringList counters;
        std::vector<common::ChargeSlipContext> slipCounters;
        if (inPatient_) {
            slipCounters = {slipSections_.front()};
        } else if (!orMode_) {
            const size_t known = slipSectionsKnown_ ? std::min(*slipSectionsKnown_, slipSections_.size())
                                                    : slipSections_.size();
            slipCounters.assign(slipSections_.begin(), slipSections_.begin() + qsizetype(known));
        }
        if (!provisionalSlip_.isEmpty()) addCounters(counters, provisionalSlip_, slipCounters, inPatient_);
        if (!provisionalReaderSlip_.isEmpty())
            addCounters(counters, provisionalReaderSlip_, {slipSections_.front()}, false);
        batch << sql::StampNumbers(counters);
        const QString stamp = QStringLiteral("EXEC ") + batch.join(QStringLiteral("; EXEC "));
        const bool last = transaction && afterNumbers_.empty();
        platform::Recordset drawn = last ? transaction->CommitWith(stamp) : common::Db().Execute(stamp);
        QString slip, readerSlip;
        for (; !drawn.Eof(); drawn.MoveNext()) {
            const QString provisional = drawn.Text(QStringLiteral("Provisional"));
            const int counter = drawn.Text(QStringLiteral("Counter")).toInt();
            const common::ChargeSlipScheme scheme = common::ChargeSlipSchemeOf(
                provisional == provisionalReaderSlip_ ? slipSections_.front()
                                                      : slipCounters.at(size_t(std::max(0, counter))),
                provisional == provisionalReaderSlip_ ? false : inPatient_);
            const QString counterText = drawn.Text(QStringLiteral("ChargeSlipNum"));
            const QString number = scheme.prefix + counterText.trimmed() + scheme.suffix;
            common::KeepDrawnChargeSlip(scheme, counterText, number);
            (provisional == provisionalReaderSlip_ ? readerSlip : slip) = number;
        }
        if (!orMode_) {
            slip_ = slip;
            readerFeeSlip_ = readerSlip;
        }
        for (const auto &after : afterNumbers_)
            after();
        out_.slip = slip_;
        out_.readerFeeSlip = readerFeeSlip_;
    }

    // The open log-in row's remarks; none without an open log-in row. A
    // failure here is the save's: the rows sent with the read without
    // waiting (and a connection lost under them) fail with it.
    static std::optional<QString> openLoginRemarks()
    {
        platform::Recordset rs = common::Open(common::statements::OpenLoginRemarks(Prog.CurrentEmployeeCode));
        if (rs.Eof()) return std::nullopt;
        return rs.Text(QStringLiteral("Remarks"));
    }

    // The real slip of a slip written (the same for an official receipt).
    QString realSlip(const QString &written) const
    {
        if (!written.isEmpty() && written == provisionalSlip_) return slip_;
        if (!written.isEmpty() && written == provisionalReaderSlip_) return readerFeeSlip_;
        return written;
    }

    static platform::DbError noSlip(const QString &section)
    {
        return platform::DbError(
            50001, QStringLiteral("No charge-slip number could be drawn for section %1.").arg(section));
    }

    // A number every charge needs: a section whose counter is missing gives
    // none, and nothing is written without one (known once the slips are
    // drawn: the first use is noted).
    const QString &requireSlip(const QString &slip)
    {
        if (slip.isEmpty()) throw noSlip(section().revenueId);
        if (slip == provisionalSlip_ && !slipSectionsKnown_) slipSectionsKnown_ = slipSections_.size();
        return slip;
    }

    // The patient's e-mail addresses, replaced only when a box holds one
    // (the out-patient window only for a request with the e-mail service).
    void storeEmailAddresses()
    {
        if (!Prog.RisSetting2) return;
        if (!inPatient_ && !plan_.emailCharge) return;
        bool any = false;
        for (const QString &address : s_.emails)
            any = any || !Trim(address).isEmpty();
        if (!any) return;
        step_ = QStringLiteral("storing the e-mail addresses");
        common::Run(sql::DeleteEmailAddresses(s_.kind, s_.hospNo));
        for (int i = 0; i < s_.emails.size(); ++i)
            if (!Trim(s_.emails.at(i)).isEmpty())
                common::Run(
                    sql::SaveEmailAddress(s_.kind, s_.hospNo, requireSlip(slip_), s_.emails.at(i), i));
    }

    void switchSection(const SaveLine &line)
    {
        if (!Prog.SetupUnifiedSections) return;
        step_ = QStringLiteral("switching to the section of ") + lineName(line);
        if (!EnterSectionOf(sections_, line.department)) return;
        // Its counter gives the slip when the sections before it had none.
        if (!inPatient_ && !orMode_) slipSections_.push_back(common::CurrentChargeSlipContext());
    }

    void saveLine(const SaveLine &line)
    {
        switchSection(line);
        const SectionFacts current = section();
        if (line.department == current.revenueId) {
            saveExam(line, current);
        } else if (IsDoctorDepartment(line.department)) {
            saveDoctorLine(line, current);
        } else if (!line.location.isEmpty()) {
            saveItem(line, current);
        } else {
            // Nothing could be charged for it, yet its ward request would be
            // marked and its supplies posted: refused, and nothing is kept.
            throw SaveRefused{
                {QStringLiteral("%1 (%2) belongs to another department and has no stock location, so "
                                "it cannot be charged here. Please remove it from the request.")
                     .arg(Trim(line.exam), line.department),
                 platform::vbInformation,
                 common::ProgramTitle,
                 {},
                 line.row,
                 common::ColumnsOf(s_.kind).department}};
        }
        if (s_.nursingRequest && (inPatient_ || line.department == current.revenueId)) {
            // The line's own ward request, by its number: another pending
            // request of the same exam is not charged by this line.
            step_ = QStringLiteral("marking the ward request of ") + lineName(line);
            common::Run(sql::InNurseUpdate(s_.hospNo, s_.stayNumber, line.code, section().revenueId,
                                           line.lineRequestRef));
        }
        if (!inPatient_ && s_.schedRequest && line.department == current.revenueId) {
            step_ = QStringLiteral("marking the schedule charged");
            markScheduleCharged();
        }
        saveSupplies(line);
    }

    QStringList films(const SaveLine &line, const SectionFacts &current) const
    {
        const bool counted = !s_.nursingRequest && !s_.schedRequest &&
                             current.form == QLatin1String("XRAY") &&
                             (!inPatient_ || line.classification == QLatin1String("A"));
        QStringList v;
        for (const QString &count : line.film)
            v << (counted ? count : QString());
        return v;
    }

    QString classification(const SaveLine &line) const
    {
        return s_.nursingRequest || s_.schedRequest ? line.classification : QString();
    }

    QStringList additionalInformation() const
    {
        return {s_.media, s_.creatinine, s_.ekg, s_.oximeter, s_.particular, s_.relevant, s_.precaution};
    }

    QString portable() const { return QString::number(s_.portable); }
    QString stat() const { return QString::number(s_.stat); }

    void saveExam(const SaveLine &line, const SectionFacts &current)
    {
        step_ = QStringLiteral("charging ") + lineName(line);
        const QString &slip = requireSlip(slip_);
        if (inPatient_) {
            QStringList v = {current.gtype,
                             Trim(s_.stayNumber),
                             line.code,
                             line.exam,
                             line.quantity,
                             AmountText(line.amount),
                             Trim(s_.hospNo),
                             Trim(s_.doctorId),
                             Trim(s_.roomNo),
                             RecordingUser(),
                             slip};
            v += films(line, current);
            v << classification(line) << Trim(s_.doctor) << line.department << portable() << line.department
              << Trim(line.lineRequestRef);
            v += additionalInformation();
            v << Backticked(s_.reason) << Backticked(s_.briefHistory) << stat() << stat() << line.reader;
            QStringList clientTail;
            if (Prog.ClientCode == QLatin1String("VX")) clientTail = {QStringLiteral("N"), s_.radTechId};
            if (Prog.ClientCode == QLatin1String("BEX"))
                clientTail = {QStringLiteral("N"), s_.radTechId, Trim(s_.pReason)};
            if (Prog.ClientSwitch1) {
                v << QStringLiteral("N") << QString() << line.push << line.pushDoctor << line.perPush;
                common::Run(sql::SaveInChargePushContrast(v, clientTail));
            } else {
                common::Run(sql::SaveInCharge(v, clientTail));
            }
            if (Prog.SetupItemReader && NamesDoctor(line.reader) && ReadsAboveZero(line.readerFee))
                saveInPatientFee(line, line.reader, line.readerFee, true);
            if (Prog.SetupItemPF && NamesDoctor(line.pf) && ReadsAboveZero(line.pfFee))
                saveInPatientFee(line, line.pf, line.pfFee, false);
            return;
        }
        if (orMode_) common::Run(sql::CashUpdate(s_.orNumber, line.code, current.revenueId));
        QStringList v = {
            current.gtype, s_.stayNumber, line.code,       line.quantity, AmountText(line.amount),
            s_.hospNo,     s_.doctorId,   RecordingUser(), slip,          s_.roomNo};
        v += films(line, current);
        v << classification(line) << Trim(s_.doctor) << portable() << line.department
          << Trim(line.lineRequestRef);
        v += additionalInformation();
        v << Backticked(s_.reason) << Backticked(s_.briefHistory) << stat() << stat() << line.reader
          << QStringLiteral("0") << (plan_.emailCharge ? QStringLiteral("1") : QStringLiteral("0"))
          << (Prog.RisSetting10 ? Prog.QueueNumberDefault : QString());
        QStringList clientTail;
        if (Prog.ClientCode == QLatin1String("VX"))
            clientTail = {QString(), QString(), QString(), s_.radTechId};
        if (Prog.ClientCode == QLatin1String("BEX"))
            clientTail = {QString(), QString(), s_.radTechId, Trim(s_.pReason)};
        common::Run(sql::SaveOutCharge(v, clientTail));
        allocateToFund(line, current.revenueId, line.code, AmountText(line.amount), slip);
        if (orMode_) return;
        if (NamesDoctor(line.reader)) {
            const bool apart = Prog.SetupSeparateRFCS;
            saveOutPatientFee(line, line.reader, line.readerFee, apart ? readerFeeSlip_ : slip);
        }
        if (NamesDoctor(line.pf)) saveOutPatientFee(line, line.pf, line.pfFee, slip);
    }

    // The short request-only row of a reader's or PF doctor's fee.
    QStringList feeRequestOnly(const SaveLine &line, const QString &doctor, const QString &fee,
                               const QString &slip) const
    {
        return {section().revenueId,
                s_.hospNo,
                s_.stayNumber,
                doctor,
                s_.doctorId,
                line.quantity,
                fee,
                s_.roomNo,
                slip,
                QStringLiteral("MD"),
                LoggedInEmployee(),
                StatFlagOf(line.type),
                StatTypeOf(line.type)};
    }

    void saveInPatientFee(const SaveLine &line, const QString &doctor, const QString &fee, bool reader)
    {
        step_ =
            (reader ? QStringLiteral("the reader's fee of ") : QStringLiteral("the professional fee of ")) +
            lineName(line);
        common::Run(
            sql::DoctorCharge(QStringLiteral("I"), {slip_, s_.stayNumber, doctor, fee, LoggedInEmployee()}));
        QStringList v = feeRequestOnly(line, doctor, fee, slip_);
        if (reader) v << QString::number(s_.transplantIndex);
        common::Run(sql::SaveRequestOnly(v));
    }

    void saveOutPatientFee(const SaveLine &line, const QString &doctor, const QString &fee,
                           const QString &slip)
    {
        step_ = QStringLiteral("the doctor's fee of ") + lineName(line);
        if (ReadsAboveZero(fee)) {
            requireSlip(slip);
            common::Run(sql::DoctorCharge1(
                {slip, s_.stayNumber, doctor, fee, LoggedInEmployee(), s_.hospNo, s_.accountNum}));
            common::Run(sql::SaveRequestOnly(feeRequestOnly(line, doctor, fee, slip)));
        }
        allocateToFund(line, QStringLiteral("MD"), doctor, fee, slip);
    }

    // The long request-only row of a doctor line or an item of another
    // department; the out-patient window sends its reason and history with
    // backticks, the in-patient one as typed.
    QStringList longRequestOnly(const SaveLine &line, const QString &user, bool withReason) const
    {
        QStringList v = {
            section().revenueId,     s_.hospNo, s_.stayNumber, line.code,       s_.doctorId, line.quantity,
            AmountText(line.amount), s_.roomNo, slip_,         line.department, user};
        v += additionalInformation();
        if (withReason) {
            v << (inPatient_ ? s_.reason : Backticked(s_.reason))
              << (inPatient_ ? s_.briefHistory : Backticked(s_.briefHistory));
        }
        v << StatFlagOf(line.type) << StatTypeOf(line.type);
        return v;
    }

    void saveDoctorLine(const SaveLine &line, const SectionFacts &)
    {
        step_ = QStringLiteral("charging the doctor's ") + lineName(line);
        const QString &slip = requireSlip(slip_);
        common::Run(sql::DoctorCharge(
            inPatient_ ? QStringLiteral("I") : QStringLiteral("O"),
            {slip, s_.stayNumber, line.code, AmountText(line.amount), RecordingUser(), line.department}));
        common::Run(sql::SaveRequestOnly(longRequestOnly(line, RecordingUser(), true)));
    }

    void saveItem(const SaveLine &line, const SectionFacts &current)
    {
        step_ = QStringLiteral("the stock card of ") + lineName(line);
        const QString &slip = requireSlip(slip_);
        ModFunc::AppendStockCard(line.inventoryCode, s_.hospNo, s_.stayNumber, line.code, slip,
                                 Val(line.quantity), Val(line.amount), QString(), line.location, s_.roomNo,
                                 postingTime());
        stockCards_ = true;
        step_ = QStringLiteral("charging ") + lineName(line);
        if (inPatient_) {
            common::Run(sql::SaveRequestOnly(longRequestOnly(line, LoggedInEmployee(), false)));
            return;
        }
        common::Run(sql::SaveRequestOnly(longRequestOnly(line, RecordingUser(), true)));
        allocateToFund(line, current.revenueId, line.code, AmountText(line.amount), slip);
    }

    // The supplies of the line's exam, each on its stock card.
    void saveSupplies(const SaveLine &line)
    {
        step_ = QStringLiteral("the supplies of ") + lineName(line);
        for (const SupplyRow &supply : s_.supplies) {
            if (supply.examCode != line.code || supply.code.isEmpty()) continue;
            ModFunc::AppendStockCard(
                supply.inventoryCode.isEmpty() ? QStringLiteral("CS") : supply.inventoryCode, s_.hospNo,
                s_.stayNumber, supply.revenueId, requireSlip(slip_), Val(supply.quantity), 0, QString(),
                supply.location, s_.roomNo, postingTime());
            stockCards_ = true;
        }
        if (inPatient_) suppliesLogged_ << line.code;
    }

    // The server's time the save's stock cards are posted at, read once;
    // for an in-patient with the remarks of the log-in row, which name the
    // supplies at the end (both read with the checks, where they were).
    const QDateTime &postingTime()
    {
        if (postedAt_) return *postedAt_;
        if (!inPatient_) {
            postedAt_ = StoredProcs::GetServerDate();
            return *postedAt_;
        }
        if (const auto &before = plan_.readWithChecks) {
            postedAt_ = before->serverNow.addMSecs(before->since.elapsed());
            return *postedAt_;
        }
        const QString read = sql::ServerNowAndLoginRemarks(Prog.CurrentEmployeeCode);
        platform::Recordset rs = common::Open(read);
        postedAt_ = platform::ServerDateTimeValue(rs.Value(QStringLiteral("serverdate")), read);
        remarksRead_ = rs.Text(QStringLiteral("OpenLogins")).toInt() > 0
                           ? std::optional<QString>(rs.Text(QStringLiteral("Remarks")))
                           : std::nullopt;
        return *postedAt_;
    }

    void markScheduleCharged()
    {
        common::Run(
            sql::ScheduleCharged(s_.stayNumber, Prog.SetupUnifiedSections ? QString() : section().revenueId));
    }

    void allocateToFund(const SaveLine &line, const QString &department, const QString &item,
                        const QString &amount, const QString &slip)
    {
        if (!funds_) return;
        FundAllocation a;
        a.accountNum = Trim(s_.accountNum);
        a.deptId = department;
        a.drCr = QStringLiteral("C");
        a.hospNum = Trim(s_.hospNo);
        a.idNum = Trim(s_.stayNumber);
        a.itemAmount = Val(amount);
        a.itemId = item;
        a.refNum = slip;
        a.revenueId = department;
        a.userId = LoggedInEmployee();
        // Posted under the real slip, once it is drawn.
        afterNumbers_.push_back([this, a, name = lineName(line)]() mutable {
            step_ = QStringLiteral("the fund allocation of ") + name;
            a.refNum = realSlip(a.refNum);
            if (fund_->WithFund(a) && a.itemAmount > 0) fund_->SavePDAF(a);
        });
    }

    // The file number in the box, stored under the section. A number "*New"
    // proposed belongs to the section it was drawn for and takes its place
    // on that section's counter here, unless another workstation took it (or
    // a patient was given it) meanwhile: then the next one is proposed.
    void storeFileNumber()
    {
        if (!Prog.RisSetting3 || Trim(s_.fileNumber).isEmpty()) return;
        step_ = QStringLiteral("storing the file number");
        const QString revenueId = s_.fileNumberIsNew && !s_.fileNumberSection.isEmpty() ? s_.fileNumberSection
                                                                                        : section().revenueId;
        if (s_.fileNumberIsNew) {
            if (!common::TakeDrawnFileNumber(revenueId, s_.fileNumber)) {
                Refusal r;
                r.message = QStringLiteral("The File Num. %1 was given to another patient meanwhile.")
                                .arg(Trim(s_.fileNumber));
                r.fileNumber = ProposeFileNumber(revenueId, StoredProcs::IsHMOByClass(s_.stayNumber));
                if (r.fileNumber)
                    r.message += QStringLiteral(" The next number, %1, is proposed; please save again.")
                                     .arg(*r.fileNumber);
                r.style = platform::vbInformation;
                r.title = common::ProgramTitle;
                r.focus = QStringLiteral("txtFileNumber");
                throw SaveRefused{r};
            }
        }
        common::Run(sql::FileNumUpdate(revenueId, s_.fileNumber, s_.hospNo, s_.sname, s_.fname, s_.mname));
    }

    const RequestSnapshot &s_;
    const SavePlan &plan_;
    SectionPort &sections_;
    FundService *fund_;
    SaveOutcome &out_;
    QString &step_;
    const bool inPatient_, orMode_, funds_;
    // The slips written under: provisional until drawNumbers() (an official
    // receipt's number as it is).
    QString slip_, readerFeeSlip_;
    QString provisionalSlip_, provisionalReaderSlip_;
    // The sections whose counters may give the slip, in the order the walk
    // reached them.
    std::vector<common::ChargeSlipContext> slipSections_;
    // The sections reached when the slip was first written.
    std::optional<size_t> slipSectionsKnown_;
    bool stockCards_ = false;
    std::optional<QDateTime> postedAt_;
    // The log-in row's remarks read with the posting time (none: no open
    // row); not read yet when empty.
    std::optional<std::optional<QString>> remarksRead_;
    std::vector<std::function<void()>> afterNumbers_;
    QStringList suppliesLogged_; // the lines whose supplies the log-in row's remarks name
};

} // namespace

SectionPort &ProgramSections()
{
    static ProgramSectionPort port;
    return port;
}

bool EnterSectionOf(SectionPort &sections, const QString &department)
{
    Prog.ItemRevenueID = department;
    // A doctor line names no section: the current one stays.
    if (department == sections.Current().revenueId || IsDoctorDepartment(department)) return false;
    return sections.Switch(department);
}

SectionPort &SavePorts::Sections() const
{
    return sections ? *sections : ProgramSections();
}

FundService *SavePorts::Fund() const
{
    return fund ? fund : InstalledFundService();
}

SaveOutcome SaveRequest(const RequestSnapshot &snapshot, SavePorts &ports)
{
    SaveOutcome out;
    SavePlan plan;
    if (!CheckingReads([&] { plan = PlanSave(snapshot, ports.Sections()); }, out)) return out;
    if (plan.refusal) {
        out.refusal = plan.refusal;
        return out;
    }
    return SaveRequest(snapshot, plan, ports);
}

bool CheckingReads(const std::function<void()> &check, SaveOutcome &out)
{
    try {
        check();
        return true;
    } catch (const std::exception &e) {
        out.failedStep = QStringLiteral("checking the request");
        out.error = platform::ErrorText(e);
        return false;
    }
}

SaveOutcome SaveRequest(const RequestSnapshot &snapshot, const SavePlan &plan, SavePorts &ports,
                        const QString &auditRemark)
{
    SaveOutcome out =
        WriteInOneTransaction([&](QString &step, SaveOutcome &drawn, platform::Transaction &transaction) {
            RequestWriter(snapshot, plan, ports.Sections(), ports.Fund(), drawn, step)
                .Run(auditRemark, &transaction);
        });
    out.droppedLines = plan.droppedLines;
    return out;
}

SaveOutcome WriteInOneTransaction(const std::function<void(QString &step, SaveOutcome &out)> &write)
{
    return WriteInOneTransaction(
        [&](QString &step, SaveOutcome &out, platform::Transaction &) { write(step, out); });
}

namespace {

// One run of WriteInOneTransaction; `rolledBack` holds the server's error
// when it rolled the run back to break a deadlock or a serialization
// failure.
SaveOutcome writeOnce(
    const std::function<void(QString &step, SaveOutcome &out, platform::Transaction &transaction)> &write,
    std::optional<platform::DbError> &rolledBack)
{
    SaveOutcome out;
    out.token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Everything the writer changes in the program (the current section and
    // its set-up, the slip numbers kept per section) goes back as it was
    // when nothing is kept.
    const common::ProgramState before = Prog;
    std::optional<common::ProgramState> written;
    QString step;
    auto giveBack = [&] {
        Prog = before;
        out.slip.clear();
        out.readerFeeSlip.clear();
    };
    try {
        step = QStringLiteral("starting the transaction");
        platform::Transaction transaction(common::Db());
        write(step, out, transaction);
        if (!transaction.Committed()) {
            step = QStringLiteral("committing");
            written = Prog;
            transaction.Commit();
        }
        out.saved = true;
    } catch (const SaveRefused &r) {
        giveBack();
        out.refusal = r.refusal;
    } catch (const platform::DbError &e) {
        // The commit went to the server and its answer never came: the save
        // may be kept. Its mark tells, read on a new connection.
        const bool endNotKnown = e.Number() == platform::ErrCommitEndNotKnown && out.tokenWritten;
        if (common::RolledBackByServer(e)) rolledBack = e;
        if (endNotKnown && !written) written = Prog;
        giveBack();
        // The disk refused part of the commit (whatever batch carried it):
        // the server settled its end, or tells that it could not.
        const bool diskRefusedCommit = e.Number() == platform::ErrCommitNotKeptOnDisk ||
                                       e.Number() == platform::ErrCommitEndNotKnownOnDisk;
        out.failedStep = diskRefusedCommit ? QStringLiteral("committing") : step;
        // The disk's own words: the failure message tells the end itself.
        out.error = diskRefusedCommit ? e.Description() : platform::ErrorText(e);
        if (e.Number() == platform::ErrCommitEndNotKnownOnDisk) out.endUnknown = true;
        if (endNotKnown) {
            out.lostAtCommit = out.endUnknown = true;
            // Kept: the program stands as the writer left it, as after a save.
            if (LookUpSaveToken(out) && out.saved) Prog = *written;
        }
    } catch (const std::exception &e) {
        giveBack();
        out.failedStep = step;
        out.error = platform::ErrorText(e);
    }
    return out;
}

} // namespace

SaveOutcome WriteInOneTransaction(
    const std::function<void(QString &step, SaveOutcome &out, platform::Transaction &transaction)> &write)
{
    // The server kept nothing of a transaction it rolled back, and the
    // program stands as before it: the writer starts again from the window's
    // values, under a new mark, as platform::SaveRuns runs a save again. A
    // save whose end is not known is not run again, nor one that is part of
    // a transaction already open.
    platform::SaveRuns runs;
    for (;;) {
        std::optional<platform::DbError> rolledBack;
        SaveOutcome out = writeOnce(write, rolledBack);
        if (!rolledBack || !runs.Again(*rolledBack)) return out;
    }
}

void WriteSaveToken(SaveOutcome &out, const QString &refNum, const QString &readerRefNum)
{
    common::Run(common::statements::InsertSaveMark(out.token, refNum, readerRefNum));
    out.tokenWritten = true;
}

bool LookUpSaveToken(SaveOutcome &out)
{
    if (!out.lostAtCommit || !out.endUnknown) return true;
    // The link answers only once the save's transaction can no longer
    // commit: "no mark" is then final.
    const common::LookedUpEnd looked = common::LookUpSaveMark(out.token);
    if (looked.end == common::SaveEnd::NotKnown) {
        // Still out of reach: what the clerk is told says so.
        out.error = looked.error;
        return false;
    }
    out.endUnknown = false;
    if (looked.end == common::SaveEnd::NotKept) return true;
    out.saved = true;
    out.slip = looked.refNum;
    out.readerFeeSlip = looked.readerRefNum;
    // A reader's slip no counter gave kept its provisional value.
    if (out.readerFeeSlip.startsWith(QLatin1Char('~'))) out.readerFeeSlip.clear();
    out.failedStep.clear();
    out.error.clear();
    return true;
}

QString EndLearnedMessage(const SaveOutcome &outcome, const QString &what, const QString &numberName)
{
    const QString lost =
        QStringLiteral("The connection to the server was lost as the %1 was being saved.").arg(what);
    if (outcome.saved)
        return lost + QStringLiteral(" The server kept it. Saved as %1 %2.").arg(numberName, outcome.slip);
    return lost + QStringLiteral(" Not saved: the server kept nothing of it. Please save it again.");
}

QString FailureMessage(const SaveOutcome &outcome, const QString &doing)
{
    // Said only when it is so: a commit the disk refused part of, which the
    // server could not settle, may be found kept after a restart.
    const QString end = outcome.endUnknown
                            ? QStringLiteral("Whether it was saved is not known: do not save it again before "
                                             "looking it up once the disk works again.")
                            : QStringLiteral("Nothing was saved.");
    return QStringLiteral("There was a problem %1 (%2: %3). %4 Please contact IT Department.")
        .arg(doing, outcome.failedStep, outcome.error, end);
}

} // namespace charges
