! Substrings of elements, sections and components of named constants in
! constant expressions: PARAMETERs, initial values, lengths and bounds.
program constant_element_substrings
  implicit none
  type pair
    character(len=5) :: s
    character(len=3) :: v(2)
  end type
  character(len=3), parameter :: tbl(3) = (/ 'one', 'two', 'six' /)
  character(len=4), parameter :: grid(2,2) = reshape((/ 'a11x', 'a21y', 'a12z', 'a22w' /), (/ 2, 2 /))
  type(pair), parameter :: c = pair('hello', (/ 'abc', 'def' /))
  type(pair), parameter :: cs(2) = (/ pair('first', (/ 'g1 ', 'g2 ' /)), pair('secnd', (/ 'h1 ', 'h2 ' /)) /)
  character(len=*), parameter :: e1 = tbl(2)(2:3)
  character(len=*), parameter :: e2 = tbl(3)(:1) // tbl(1)(3:) // tbl(2)(1:0)
  character(len=*), parameter :: e3 = grid(2,1)(2:3) // grid(1,2)(4:4)
  character(len=2), parameter :: sec(3) = tbl(:)(2:3)
  character(len=1), parameter :: col(2) = grid(:,2)(4:)
  character(len=*), parameter :: k1 = c%s(2:4)
  character(len=*), parameter :: k2 = c%v(2)(1:2)
  character(len=*), parameter :: k3 = cs(2)%s(3:) // cs(1)%v(2)(2:2)
  character(len=2), parameter :: k4(2) = c%v(:)(2:3)
  integer, parameter :: n1 = len(tbl(2)(2:3)), n2 = index(tbl(3)(1:3), 'x')
  character(len=6) :: v1 = tbl(3)(2:3) // c%s(5:)
  character(len=len(cs(1)%s(2:4))) :: v2
  integer :: bounds(len(e3):len(k3))
  write(*,'(5("[",A,"]"))') e1, e2, e3, sec(1), sec(3)
  write(*,'(2("[",A,"]"))') col
  write(*,'(4("[",A,"]"))') k1, k2, k3, k4(2)
  write(*,'(2I3,"[",A,"]",I3,2I3)') n1, n2, v1, len(v2), lbound(bounds), ubound(bounds)
end program constant_element_substrings
