! AND, OR and XOR of LOGICAL arguments of one kind give the LOGICAL
! results of .AND., .OR. and .NEQV., at run time and in constant
! expressions; INTEGER arguments keep their bitwise results.
program logical_and_or_xor
  implicit none
  logical :: a, b
  logical(1) :: c, e
  logical(8) :: d
  logical, parameter :: k = xor(.true., .false.), m = and(.true., or(.false., .false.))
  integer :: n
  a = .true.; b = .false.; c = .true.; d = .false.; e = .false.
  write (*, '(6L2)') and(a, b), or(a, b), xor(a, b), xor(a, a), k, m
  write (*, '(3L2,2I3)') and(c, e), or(d, d), xor(c, e), kind(and(c, e)), kind(or(d, d))
  write (*, '(3I3)') and(5, 3), or(5, 3), xor(5, 3)
  if (or(b, and(a, .not. b))) print '(a)', 'or of and'
  print '(a)', merge('t', 'f', xor(a .and. b, a))
  do n = 1, 4
    a = mod(n, 2) == 0
    b = n > 2
    write (*, '(3L2)') and(a, b), or(a, b), xor(a, b)
  end do
end program
