! Alarms and signals: an alarm calls its routine in its own thread; a
! cancelled one never does; a signal sent to the program itself runs the
! routine installed for it and then ends the program with status 3.
program service_signals
  integer :: alarm, signal, kill, getpid, n, waited
  logical :: rung
  common /bell/ rung
  external ring, never, caught
  rung = .false.
  n = alarm(1, ring)
  ! However slow the machine, wait until the alarm has rung (a minute at most).
  waited = 0
  do while (.not. rung .and. waited < 60)
    call sleep(1)
    waited = waited + 1
  end do
  print *, 'alarm again', alarm(5, never)
  print *, 'cancelled', alarm(0, never)
  n = alarm(1, never)
  print *, 'cancelled', alarm(0, never) >= 0
  call sleep(2)
  n = signal(15, caught, -1)
  print *, 'kill', kill(getpid(), 40)
  n = kill(getpid(), 15)
  print *, 'not reached'
end program

subroutine ring()
  logical :: rung
  common /bell/ rung
  print *, 'ring'
  rung = .true.
end subroutine

subroutine never()
  print *, 'never'
end subroutine

subroutine caught(sig)
  integer :: sig
  print *, 'caught'
end subroutine
