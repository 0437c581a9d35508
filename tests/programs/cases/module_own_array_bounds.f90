! Results whose bounds and lengths read elements, sections and components
! of the module's own variables, called inside the module.
module grid_sizes
  implicit none
  integer :: dims(2) = (/ 2, 3 /)
  integer :: lens(3) = (/ 1, 4, 2 /)
  type conf
    integer :: n = 3
    integer :: d(2) = (/ 4, 5 /)
  end type
  type(conf), save :: cfg
contains
  function table() result(r)
    integer :: r(cfg%n, sum(cfg%d(1:2)) - sum(lens(1:2)))
    r = 1
  end function
  function shaped(k) result(r)
    integer, intent(in) :: k
    integer :: r(dims(1), dims(2) + k)
    r = k
  end function
  function word() result(s)
    character(len=lens(2)) :: s
    s = 'abcdefg'
  end function
  function pick(i) result(v)
    integer, intent(in) :: i
    real :: v(lens(i):dims(2))
    v = real(i)
  end function
  subroutine show()
    print '(3i3)', shape(shaped(1)), sum(shaped(1))
    dims = (/ 3, 1 /)
    print '(3i3)', shape(shaped(2)), sum(shaped(2))
    print '(a,"|",i0)', word(), len(word())
    lens(2) = 6
    print '(a,"|",i0)', word(), len(word())
    print '(2i3)', lbound(pick(1)), size(pick(1))
    dims(2) = 4
    print '(i3,3f5.1)', size(pick(3)), pick(3) + 1.0
    print '(2i3)', shape(table())
    cfg%n = 2; cfg%d(1) = 7
    print '(2i3)', shape(table())
  end subroutine
end module grid_sizes

program module_own_array_bounds
  use grid_sizes, only: show
  call show()
end program
