# Tests that measure time, or race a process of their own against a deadline
# (timed_tests.cmake). Read when the project is configured (each keeps a
# process of its own) and by CTest.
set(RAD_TIMED_TESTS
  ServerConcurrency.ReadsNeverWaitForAnotherWorkstationsWrite
  ServerConcurrency.CommandTimeoutStopsARunawayCommand
  ServerCounter.TwoProcessesNeverShareANumber
  DataFolder.KillDuringTheFirstStartLeavesNoHalfBuiltFolder
  ConnectionTest.WriterWaitsForAnotherSessionsTransactionUpToTheCommandTimeout
  Risql.RunawayQueryEndsAtTheTimeout
  SingleInstance.SecondCopyIsRefusedUntilTheFirstEnds
  SingleInstance.CopyThatDiedLeavesNoStaleLock)
