! Repeated reads and writes through pointers, allocatables and dummies,
! with aliasing stores and calls between them.
module addr_reuse_mod
  implicit none
  type node
    integer :: val
    type(node), pointer :: next
  end type
  real, pointer :: gp(:)
contains
  subroutine bump(x)
    real, intent(inout) :: x(:)
    x(1) = x(1) + 100.0
  end subroutine
  subroutine twice(p, q, r)
    real, pointer :: p(:), q(:)
    real, intent(out) :: r(4)
    r(1) = p(1) + p(1) * p(1)
    q(1) = 5.0
    r(2) = p(1) + p(1)
    p(2) = p(1) * 2.0
    r(3) = p(2) + p(1)
    call bump(p)
    r(4) = p(1) + p(2)
  end subroutine
  subroutine scal(p, x)
    real, pointer :: p
    real, intent(out) :: x
    x = p + p * p
    p = x
    x = x + p
  end subroutine
  integer function walk(h)
    type(node), pointer :: h
    type(node), pointer :: q
    walk = 0
    q => h
    do while (associated(q))
      walk = walk + q%val * q%val
      q%val = q%val + 1
      walk = walk + q%val
      q => q%next
    end do
  end function
  subroutine viaglobal(n)
    integer, intent(in) :: n
    integer :: i
    do i = 1, n
      gp(i) = gp(i) + gp(i) * 0.5
      gp(n + 1 - i) = gp(n + 1 - i) + 1.0
    end do
  end subroutine
end module

program addr_value_reuse
  use addr_reuse_mod
  implicit none
  real, target :: t(4)
  real, pointer :: p(:), q(:), s
  real, allocatable, target :: a(:)
  real :: r(4), x
  type(node), pointer :: h, n2
  integer :: i, k(6)
  t = (/1.0, 2.0, 3.0, 4.0/)
  p => t
  q => t
  call twice(p, q, r)
  print '(4f10.2)', r
  print '(4f10.2)', t
  q => t(2:)
  t = (/1.0, 2.0, 3.0, 4.0/)
  call twice(p, q, r)
  print '(4f10.2)', r
  s => t(3)
  call scal(s, x)
  print '(2f10.2)', x, t(3)
  allocate(h, n2)
  h%val = 3
  h%next => n2
  n2%val = 4
  nullify(n2%next)
  print '(i6)', walk(h)
  print '(2i6)', h%val, n2%val
  allocate(a(6))
  a = (/(real(i), i = 1, 6)/)
  gp => a
  call viaglobal(6)
  print '(6f9.3)', a
  k = (/(i, i = 1, 6)/)
  call ints(k, 6)
  print '(6i6)', k
contains
  subroutine ints(m, n)
    integer, intent(in) :: n
    integer, intent(inout) :: m(n)
    integer :: j
    do j = 2, n
      m(j) = m(j) + m(j - 1) * m(j)
      m(j - 1) = m(j) - m(j - 1)
    end do
  end subroutine
end program
