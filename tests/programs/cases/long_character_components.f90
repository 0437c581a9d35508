! Constants of a derived type whose CHARACTER component is longer than
! the largest constant record: named constant, initialisation and DATA.
program long_character_components
  implicit none
  type pt
    integer :: x
    character(len=70000) :: tag
    real :: y
  end type
  type(pt), parameter :: none = pt(7, 'abc', 1.5)
  type(pt) :: u = pt(1, 'one', 2.5)
  type(pt) :: v
  data v / pt(2, 'two', 3.5) /
  type(pt) :: r
  logical :: f
  f = .false.
  print '(i3, 1x, a, f5.1, i7)', none%x, none%tag(1:4) // '|', none%y, len_trim(none%tag)
  print '(i3, 1x, a, f5.1, i7)', u%x, u%tag(1:4) // '|', u%y, len_trim(u%tag)
  print '(i3, 1x, a, f5.1, i7)', v%x, v%tag(1:4) // '|', v%y, len(v%tag)
  print '(a, a)', none%tag(69998:70000), '|'
  r = merge(none, u, f)
  print '(i3, 1x, a, f5.1)', r%x, r%tag(1:3), r%y
  r = merge(pt(9, 'new', 0.5), v, .true.)
  print '(i3, 1x, a, f5.1)', r%x, r%tag(1:3), r%y
end program
