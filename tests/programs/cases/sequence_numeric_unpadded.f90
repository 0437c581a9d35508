! Under -AA (components left unaligned) a numeric SEQUENCE type has no
! padding: its storage matches the same components declared one by one in
! COMMON and EQUIVALENCE, and an array of it steps by its components' sizes.
subroutine one_by_one
  implicit none
  integer :: k, tail
  double precision :: d
  real :: r
  complex :: c
  logical :: l
  common /nsq/ k, d, r, c, l, tail
  print *, k, d, r, c, l, tail
  d = -0.75d0
end subroutine
program sequence_numeric_unpadded
  implicit none
  type mix
    sequence
    integer :: i
    double precision :: d
    real :: r
    complex :: c
    logical :: l
  end type
  type(mix) :: m, a(3), e
  integer :: tail
  common /nsq/ m, tail
  integer :: words(21), ew(7)
  double precision :: ed
  equivalence (a, words)
  equivalence (e, ew), (ed, ew(2))
  m = mix(7, 2.5d0, 1.25, (3.0, -4.0), .true.)
  tail = 99
  call one_by_one
  print *, m%d
  a = mix(0, 0d0, 0.0, (0.0, 0.0), .false.)
  a(2)%i = 11
  a(3)%i = 12
  a(3)%l = .true.
  print *, words(8), words(15), words(21) /= 0
  e%d = 6.5d0
  print *, ed
  ew(1) = 5
  print *, e%i
end program
