! Subscript checks (-Hs) of vector subscripts of components in output and
! input lists: an element of a vector out of its component's range is
! reported with the component's name, a subscript of an earlier part with
! that part's; references in range give no report. The storage past each
! checked array is the next member of the COMMON block.
program checks_vector_components
  implicit none
  type g_t
    sequence
    integer :: u(4, 2)
    integer :: x
  end type
  type(g_t) :: g, t(3)
  integer :: pad(9)
  common /c/ g, t, pad
  integer :: cols(2), i, k
  integer(2) :: hc(2)
  character(len=8) :: line
  g%u = reshape((/(i, i = 1, 8)/), (/4, 2/))
  g%x = 0
  do k = 1, 3
    t(k)%u = g%u + 10 * k
    t(k)%x = k
  end do
  pad = 0
  cols = (/3, 1/)
  hc = (/2_2, 1_2/)
  write (*, '(8I4)') g%u(cols, 1), t(2)%u(cols, 2), t(cols)%x, t(3)%u(4, hc)
  cols = (/5, 1/)
  k = 4
  write (*, '(8I4)') t(k)%u(cols - 1, 1)
  cols = (/2, 3/)
  hc = (/3_2, 1_2/)
  write (*, '(8I4)') t(2)%u(1, cols), t(2)%u(4, hc)
  line = '7 8'
  cols = (/1, 5/)
  read (line, *) g%u(cols, 1)
  write (*, '(8I4)') g%u
end program checks_vector_components
