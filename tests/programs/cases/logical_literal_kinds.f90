! Logical literal constants with a kind: digits or a named constant.
program logical_literal_kinds
  implicit none
  integer, parameter :: lk = kind(.true.), l1 = 1
  logical(kind=1) :: a(2)
  logical(kind=2) :: h
  logical(kind=4) :: b
  logical(kind=8) :: w
  a = (/ .true._1, .FALSE._l1 /)
  h = .false._2 .or. a(1)
  b = .TRUE._lk .and. .not. .False._4
  w = .true._8
  write(*,'(2L2,L2,L2,L2)') a, h, b, w
  write(*,'(5I3)') kind(a), kind(h), kind(.true._lk), kind(w), kind(.false._1 .eqv. a(2))
  if (a(1) .eqv. .true._1) write(*,'(A)') 'kind 1 compares'
end program logical_literal_kinds
