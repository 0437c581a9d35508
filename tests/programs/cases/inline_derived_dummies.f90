! Internal callees with scalar dummies of a derived type, expanded inline
! (-x+): the dummy is substituted by its actual, a variable or an array
! element or a component of another structure, whose components the copy
! then reads and writes.
program inline_derived_dummies
  implicit none
  type pt
    real :: x, y
    integer :: tag
    character(len=3) :: name
  end type pt
  type inner
    integer :: k = 3
    character(len=2) :: c = 'ab'
  end type inner
  type outer
    real :: w = 1.5
    type(inner) :: in
  end type outer
  type(pt) :: a, b(3)
  type(outer) :: q
  integer :: i
  a = pt(1.0, 2.0, 7, 'abc')
  do i = 1, 3
    b(i) = pt(real(i), -real(i), i, 'xyz')
  end do
  call move(a, 0.5)
  do i = 1, 3
    call move(b(i), real(i))
  end do
  call swap(b(1), b(3))
  print '(2f8.3, i4, 1x, a)', a
  print '(2f8.3, i4, 1x, a)', b
  print '(f8.3)', norm1(b(2))
  q%in%k = 1
  call bump(q%in)
  call bump(q%in)
  print '(f6.2, i4, 1x, a)', q%w, q%in%k, q%in%c
contains
  subroutine bump(x)
    type(inner) :: x
    x%k = x%k * 2
    x%c = x%c(2:2) // x%c(1:1)
  end subroutine bump
  subroutine move(p, d)
    type(pt) :: p
    real :: d
    p%x = p%x + d
    p%y = p%y * d
    p%tag = p%tag + 1
    p%name(2:2) = achar(48 + p%tag)
  end subroutine move
  subroutine swap(p, q)
    type(pt) :: p, q, t
    t = p
    p = q
    q = t
  end subroutine swap
  real function norm1(p)
    type(pt), intent(in) :: p
    norm1 = abs(p%x) + abs(p%y)
  end function norm1
end program inline_derived_dummies
