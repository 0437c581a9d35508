program char_results
  use cfun
  implicit none
  character(len=30) :: line
  character(len=8) :: cells(3)
  integer :: i, n
  real :: vals(3)
  n = 5
  write(*, '(a)') '[' // pad('abc', n) // ']' // '[' // pad('truncated', 4) // ']'
  write(*, '(a)') rpad('title', 12, '.') // rpad('too long here', 4, '*') // '!'
  write(*, '(a,i0,1x,i0)') 'widths ', width_of(pad('x', n + 3)), width_of(rpad('abcdef', 2, '-'))
  vals = (/ 3.14159, -2.5, 100.0 /)
  write(*, '(a)') fmt_item(42, 6) // fmt_item(vals(1), 8) // fmt_item('  left', 7) // '|'
  line = ''
  do i = 1, 3
    line = trim(line) // fmt_item(vals(i), 8)
  end do
  write(*, '(a)') line
  cells = (/ pad('one', 8), pad('two', 8), fmt_item(7, 8) /)
  write(*, '(3("<",a,">"))') cells
  write(*, '(a)') both(pad('L', 3), both('m', rpad('r', 3, '~')))
  write(*, '(a,a,a)') '[', upto('key=value', '='), ']'
  write(*, '(a,i0)') 'empty upto len ', len(upto('novalue', '='))
  write(*, '(a)') doubled('ab  ') // doubled(pad('xy', 4)) // doubled(upto('q:', ':'))
  write(*, '(a)') fmt_item(both(doubled('z'), 'w'), default_width) // '#'
  write(*, '(2a)') (pad(cells(i)(1:2), 3), i = 1, 3)
  call show(pad('via dummy', 12))
  call show(both(fmt_item(1, 2), fmt_item(2, 3)))
contains
  subroutine show(s)
    character(len=*), intent(in) :: s
    write(*, '(a,i0,a,a,a)') 'show len ', len(s), ' [', s, ']'
  end subroutine show
end program char_results
