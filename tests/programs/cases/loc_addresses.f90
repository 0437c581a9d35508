! LOC of scalars, elements, whole arrays, components, dummies and
! POINTER/ALLOCATABLE objects: differences of addresses, which do not
! depend on where storage lies. LOC of a constant (its place in memory)
! is an extension gfortran refuses: the last line is this compiler's.
module shapes
  type pair
    integer :: a
    real :: b
  end type
contains
  integer function addr_of(x)
    real :: x
    addr_of = loc(x)
  end function
  integer function first_of(v)
    real :: v(:)
    first_of = loc(v(1))
  end function
end module

program loc_addresses
  use shapes
  real :: x, a(10), m(3, 4)
  real, target :: t(5)
  real, pointer :: p(:), q
  integer, allocatable :: w(:)
  type(pair) :: s, ps(3)
  character(len=8) :: c
  integer :: base
  external noop
  x = 1.0
  base = loc(a)
  print *, loc(a(1)) - base, loc(a(4)) - base, loc(a(10)) - base
  print *, loc(m(2, 3)) - loc(m), loc(a(3:7)) - base, loc(m(2:3, 2)) - loc(m)
  print *, loc(s%b) - loc(s), loc(ps(2)) - loc(ps(1)), loc(ps(3)%b) - loc(ps)
  print *, addr_of(x) == loc(x), addr_of(a(7)) - base
  print *, first_of(a) == base, first_of(t(2:5)) - loc(t)
  p => t(2:4)
  q => t(5)
  print *, loc(p) - loc(t), loc(q) - loc(t), loc(p(2)) - loc(t)
  allocate(w(6))
  print *, loc(w(3)) - loc(w), loc(w) == loc(w(1))
  print *, loc(c(3:)) - loc(c)
  print *, loc(noop) /= 0, loc(noop) == loc(noop)
  deallocate(w)
  print *, loc(2.5) /= 0
end program

subroutine noop
end subroutine
