! Automatic arrays of derived type: of a plain type beside an adjustable
! dummy, and of a default-initialised type whose every element starts
! with the defaults at each call, whatever the previous call left; an
! empty one has no elements.
program automatic_derived_arrays
  type p
    integer :: i
    real :: x
  end type p
  type t
    integer :: i = 5
    real :: x = 2.5
    character(len=2) :: c = 'hi'
    type(p) :: inner
  end type t
  type(p) :: a(4)
  call work(4, a)
  print *, a(4)%i
  call fresh(3)
  call fresh(1)
  call fresh(0)
  call fresh(4)
contains
  subroutine work(n, d)
    integer, intent(in) :: n
    type(p) :: d(n)
    type(p) :: w(n)
    w(n)%i = 3
    d(n)%i = w(n)%i + 1
    print *, size(w), w(n)%i, d(n)%i
  end subroutine work
  subroutine fresh(n)
    integer, intent(in) :: n
    type(t) :: w(n)
    type(t) :: v(2, n)
    if (n == 0) then
      print *, size(w), size(v)
      return
    end if
    print *, size(w), w(1)%i, w(n)%x, w(n)%c, v(2, n)%i, v(1, 1)%c
    w(1)%i = -1
    v(2, n)%i = -2
    w(n)%c = 'no'
  end subroutine fresh
end program automatic_derived_arrays
