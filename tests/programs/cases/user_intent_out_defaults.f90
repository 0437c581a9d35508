module settings_mod
  implicit none
  type config
    integer :: level = 3
    real(8) :: tol = 1.0d-6
    character(len=5) :: tag = 'none'
    integer :: hist(3) = (/ 1, 2, 3 /)
  end type config
  integer, save :: calls = 0
contains
  subroutine reset(c)
    type(config), intent(out) :: c
    calls = calls + 1
  end subroutine reset

  subroutine reset_all(c)
    type(config), intent(out) :: c(:)
    calls = calls + 1
  end subroutine reset_all

  function fresh(level) result(c)
    integer, intent(in) :: level
    type(config) :: c
    c%level = level
  end function fresh

  integer function counter()
    integer, save :: k = 0
    integer :: fresh_each = 5
    k = k + 1
    fresh_each = fresh_each + 1
    counter = k * 100 + fresh_each
  end function counter
end module settings_mod

program semantics_checks
  use settings_mod
  implicit none
  type(config) :: a, arr(3)
  type(config), allocatable :: dyn(:)
  integer :: i

  a%level = 9
  a%tol = 0.5d0
  a%tag = 'user'
  a%hist = 0
  call reset(a)
  write (*, '(a, i3, es10.2, 1x, a, 3i3)') 'reset scalar ', a%level, a%tol, a%tag, a%hist
  do i = 1, 3
    arr(i)%level = -i
    arr(i)%tag = 'x'
  end do
  call reset_all(arr(1:3:2))
  write (*, '(a, 3i4, 3(1x, a))') 'reset section ', arr%level, arr%tag
  a = fresh(7)
  write (*, '(a, i3, es10.2, 1x, a)') 'function result ', a%level, a%tol, a%tag
  allocate(dyn(2))
  write (*, '(a, 2i3, 2(1x, a))') 'allocated defaults ', dyn%level, dyn%tag
  write (*, '(a, 3i5)') 'saved counter ', counter(), counter(), counter()
  write (*, '(a, i3)') 'calls ', calls
  write (*, '(a, i3, f5.1, 1x, a, 3i3)') 'constructor ', config(1, 1.0d0, 'k', (/ 7, 8, 9 /))
end program semantics_checks
