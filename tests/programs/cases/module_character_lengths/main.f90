! The program of text_lengths.f90's module, in a file of its own.
program p
  use text_lengths
  implicit none
  character(len=16) :: t
  character(len=5) :: w
  integer :: m
  w = 'ab   '
  m = 2
  t = up('hello') // '|'
  print '(a)', t
  print '(a,i0)', tag('xy', 3), len(tag(w, m + 1))
  print '(a)', '[' // trimmed(w) // ']' // dashes(m * 2) // '['  // dashes(0) // ']'
  print '(i0,1x,i0)', len(trimmed(w)), len(trimmed('     '))
  call show(up(trimmed(w)))
  call show(tag(up(w), m))
  call show(framed('abc'))
contains
  subroutine show(c)
    character(len=*), intent(in) :: c
    print '(a,i0,a)', '<', len(c), ':' // c // '>'
  end subroutine show
end program p
