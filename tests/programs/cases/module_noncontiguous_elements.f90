! Lengths and bounds of module functions' results that read elements of
! assumed-shape and fixed-shape dummies, computed by a user of the module
! from vector-subscripted and strided actuals and a whole assumed-shape
! array (copied contiguous for the fixed-shape dummy).
module mod_noncontiguous_elements
  implicit none
contains
  function f(k)
    integer, intent(in) :: k(:)
    character(len=k(1)) :: f
    f = 'abcdefghijk'
  end function f
  function e(k)
    integer, intent(in) :: k(4)
    integer :: e(k(2))
    e = k(2) + k(4)
  end function e
  function h(k)
    integer, intent(in) :: k(0:)
    integer :: h(k(1))
    h = k(0)
  end function h
end module mod_noncontiguous_elements
program module_noncontiguous_elements
  use mod_noncontiguous_elements
  implicit none
  integer :: v(8) = (/ 4, 2, 3, 6, 1, 5, 7, 8 /)
  integer :: ix(3) = (/ 4, 2, 1 /)
  print '(3a,i3)', '[', f(v(ix)), ']', len(f(v(ix)))
  print '(i3,1x,8i3)', size(e(v(1:8:2))), e(v(1:8:2))
  print '(i3,1x,8i3)', size(e(v((/ 5, 6, 7, 8 /)))), e(v((/ 5, 6, 7, 8 /)))
  print '(i3,1x,8i3)', size(h(v(ix))), h(v(ix))
  print '(i3,1x,8i3)', size(h(v(8:1:-3))), h(v(8:1:-3))
  call relay(v(1:8:2))
contains
  subroutine relay(a)
    integer, intent(in) :: a(:)
    print '(i3,1x,8i3)', size(e(a)), e(a)
  end subroutine relay
end program module_noncontiguous_elements
