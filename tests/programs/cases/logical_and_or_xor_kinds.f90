! AND, OR and XOR take LOGICAL arguments of one kind only, and not a
! LOGICAL with an INTEGER.
program logical_and_or_xor_kinds
  implicit none
  logical :: a
  logical(1) :: c
  logical, parameter :: k = or(.true., 1)
  a = .true.; c = .false.
  print *, and(a, c)
  print *, xor(a, 1)
end program
