! POINTER array components of strides passed to explicit-shape and
! assumed-size dummies: copied in and given back after the call.
subroutine ext(x, n)
  integer :: n, x(n)
  x = x * 100 + 1
end subroutine
program pointer_component_copy_actuals
  implicit none
  type box
    integer, pointer :: p(:)
    character(len=3), pointer :: c(:)
    real, pointer :: r(:,:)
  end type
  integer, target :: a(10)
  character(len=3), target :: w(5)
  real, target :: m(4,4)
  type(box) :: b(2)
  integer :: i
  a = (/ (i, i=1,10) /)
  w = (/ 'abc', 'def', 'ghi', 'jkl', 'mno' /)
  m = 0
  b(1)%p => a(1:10:3)
  call ext(b(1)%p, size(b(1)%p))
  print *, a
  b(2)%p => a(10:1:-4)
  call sz(b(2)%p)
  print *, a
  b(1)%c => w(1:5:2)
  call ch(b(1)%c, 3)
  print *, w
  b(2)%r => m(1:4:3, 2:4:2)
  call mat(b(2)%r)
  print '(4f5.0)', m
contains
  subroutine sz(x)
    integer :: x(*)
    x(1:3) = -x(1:3)
  end subroutine
  subroutine ch(x, n)
    integer :: n
    character(len=*) :: x(n)
    x(n) = x(1)(1:1) // '!'
  end subroutine
  subroutine mat(x)
    real :: x(2,2)
    x = reshape((/ 1., 2., 3., 4. /), (/ 2, 2 /))
  end subroutine
end program
