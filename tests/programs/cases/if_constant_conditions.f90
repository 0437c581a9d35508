! IF statements and constructs whose conditions are constants, each arm a
! single assignment the optimizer may turn into a select.
program if_constant_conditions
  implicit none
  logical, parameter :: debug = .false., on = .true.
  integer :: k, m, n
  k = 5
  m = 7
  n = 9
  if (.true.) k = 0
  if (debug) m = 1
  if (1 > 0) then
    n = 2
  else
    n = 3
  end if
  print '(3i3)', k, m, n
  if (on) then
    if (.not. debug) then
      k = k + 4
    end if
  end if
  if (2 < 1) m = m * 2
  print '(3i3)', k, m, n
end program
