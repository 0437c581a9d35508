! Arrays of a default-initialised type in static storage (a main
! program's, SAVEd ones, a module's) start with the defaults in every
! element: nested types, arrays of types inside types, CHARACTER and
! array components; a component without a default stays as it is.
module holder
  type cell
    integer :: n = 3
    character(len=2) :: tag = 'ok'
  end type cell
  type(cell), save :: one
  type(cell), save :: cells(4)
  type(cell), save :: square(2, 2)
end module holder

program static_default_arrays
  use holder
  implicit none
  type inner
    integer :: k = 9
    character(len=3) :: c = 'abc'
  end type inner
  type t
    integer :: i = 5
    real :: x = 2.5
    type(inner) :: in
    type(inner) :: ins(2)
    integer :: a(3) = (/ 1, 2, 3 /)
    character(len=4) :: name = 'wxyz'
  end type t
  type partly
    integer :: p
    integer :: q = 4
  end type partly
  type(t) :: w(2)
  type(t) :: m(2, 3)
  type(partly) :: pl(3)
  integer :: j
  do j = 1, 2
    print *, w(j)%i, w(j)%x, w(j)%in%k, w(j)%in%c, w(j)%ins(2)%k, w(j)%ins(1)%c, w(j)%a, w(j)%name
  end do
  print *, m(2, 3)%i, m(1, 1)%a(3), m(2, 2)%ins(2)%c, m(1, 3)%name
  print *, pl%q
  print *, one%n, one%tag, cells%n, cells(4)%tag
  print *, square%n, square(2, 1)%tag
  call kept()
  call kept()
contains
  subroutine kept()
    type(t), save :: s(3)
    type(cell) :: k(2)
    save k
    print *, s(3)%i, s(2)%in%k, s(1)%ins(2)%c, s(3)%a(2), s(3)%name, k%n, k(2)%tag
    s(3)%i = 77
    k(1)%n = 0
  end subroutine kept
end program static_default_arrays
