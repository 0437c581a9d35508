module views
  implicit none
  real, target, save :: store(12)
  real, pointer :: left(:) => null(), right(:) => null()
contains
  subroutine smear(p, q, n)
    real, pointer :: p(:), q(:)
    integer, intent(in) :: n
    integer :: i
    do i = 2, n
      p(i) = q(i - 1) + 1.0
    end do
  end subroutine smear
  subroutine bump_all()
    integer :: i
    do i = 1, size(left)
      left(i) = left(i) + right(i)
    end do
  end subroutine bump_all
  real function sum_then_change(x)
    real, intent(in) :: x(:)
    sum_then_change = sum(x)
    store(1) = -100.0
  end function sum_then_change
end module views

program aliasing
  use views
  implicit none
  real, pointer :: a(:), b(:)
  real, target :: t(10)
  integer :: i
  real :: x
  type cell
    real, pointer :: v(:) => null()
  end type cell
  type(cell) :: c1, c2
  t = 0
  a => t
  b => t
  call smear(a, b, 10)
  write (*, '(a,10f5.1)') 'same target', t
  t = 0
  a => t(2:10)
  b => t(1:9)
  call smear(a, b, 9)
  write (*, '(a,10f5.1)') 'shifted', t
  store = (/ (real(i), i = 1, 12) /)
  left => store(1:6)
  right => store(2:7)
  call bump_all()
  write (*, '(a,12f6.1)') 'module views', store
  store = 1.0
  left => store(1:12:2)
  right => store(12:1:-2)
  call bump_all()
  write (*, '(a,12f5.1)') 'strided', store
  allocate(c1%v(5))
  c1%v = (/ 1., 2., 3., 4., 5. /)
  c2 = c1
  c2%v(3) = 30.0
  write (*, '(a,5f6.1,l2)') 'shared pointer component', c1%v, associated(c1%v, c2%v)
  c1%v(2:5) = c2%v(1:4)
  write (*, '(a,5f6.1)') 'overlap via components', c1%v
  deallocate(c1%v)
  store = 2.0
  x = sum_then_change(store(1:4))
  write (*, '(a,f8.1,f8.1)') 'function side effect', x, store(1)
  a => t
  t = (/ (real(i), i = 1, 10) /)
  a(2:10) = t(1:9)
  write (*, '(a,10f5.1)') 'pointer lhs overlap', t
  t = (/ (real(i), i = 1, 10) /)
  a => t(10:1:-1)
  t = a
  write (*, '(a,10f5.1)') 'reverse via pointer', t
end program aliasing
