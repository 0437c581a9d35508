! MERGE of CHARACTER and derived-type values with a scalar MASK.
program p
  type pt
    integer :: x
    character(len=3) :: tag
    real :: y
  end type
  type(pt), parameter :: none = pt(0, '---', 0.0)
  character(len=4) :: a, b, c
  character(len=10) :: w
  type(pt) :: u, v, r
  logical :: f
  logical(1) :: g
  integer :: n
  a = 'left'; b = 'rite'; f = .false.; g = .true.
  c = merge(a, b, f)
  print '(a)', c
  print '(a)', merge('yes', 'no ', .not. f) // '|'
  w = 'abcdefghij'
  n = 3
  print '(a)', merge(w(1:n), w(n+1:2*n), g)
  u = pt(1, 'one', 1.5); v = pt(2, 'two', 2.5)
  r = merge(u, v, f)
  print '(i3, 1x, a, f5.1)', r
  r = merge(pt(7, 'new', 0.5), none, n > 2)
  print '(i3, 1x, a, f5.1)', r
  call show(merge(none, u, f))
  print '(a)', merge(u%tag, v%tag, n == 3)
contains
  subroutine show(q)
    type(pt), intent(in) :: q
    print '(a, i3, 1x, a, f5.1)', 'show', q
  end subroutine
end program
