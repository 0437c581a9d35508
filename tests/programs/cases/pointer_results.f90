! Functions with POINTER and ALLOCATABLE results: a section of a TARGET
! dummy, a freshly allocated array the caller deallocates, a scalar
! pointer to an element, and an allocatable result used in an expression.
program pointer_results
  implicit none
  integer, target :: x(6)
  integer, pointer :: p(:), q(:), s
  integer :: i
  x = (/ (i, i = 1, 6) /)
  p => every_other(x)
  print *, size(p), p(1), p(2)
  q => fresh(3)
  print *, q(1), q(2), q(3)
  deallocate(q)
  print *, associated(q)
  s => element_of(x, 4)
  s = 42
  print *, x(4)
  print *, sum(squares(4))
  print *, sum(squares(0))
contains
  function every_other(a) result(r)
    integer, target, intent(in) :: a(:)
    integer, pointer :: r(:)
    r => a(2:5:2)
  end function every_other
  function fresh(n) result(r)
    integer, intent(in) :: n
    integer, pointer :: r(:)
    integer :: k
    allocate(r(n))
    do k = 1, n
      r(k) = 100 + k
    end do
  end function fresh
  function element_of(a, k) result(r)
    integer, target, intent(in) :: a(:)
    integer, intent(in) :: k
    integer, pointer :: r
    r => a(k)
  end function element_of
  function squares(n) result(r)
    integer, intent(in) :: n
    integer, allocatable :: r(:)
    integer :: k
    allocate(r(n))
    do k = 1, n
      r(k) = k * k
    end do
  end function squares
end program pointer_results
