! A user of CHARACTER lengths taken from elements of array components of
! its actual arguments.
program component_element_lengths
  use labels
  implicit none
  type(widths) :: f
  type(frame) :: g
  character(len=8) :: s
  write (*, '(A, I3)') label(f, 1), len(label(f, 3))
  f%w(2) = 3
  write (*, '(A, A)') label(f, 2), '|'
  g%inner%w(3) = 4
  write (*, '(A, A)') framed(g), '|'
  s = ' '
  call fill(f, s)
  write (*, '(A, A)') s, '|'
end program
