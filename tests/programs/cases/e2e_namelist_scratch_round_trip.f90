program nl2
  implicit none
  type cell
    integer :: id
    real :: v(2)
    character(len=8) :: s
    logical :: on
  end type cell
  type(cell) :: cells(3), back(3)
  integer :: n(4), nb(4)
  real(8) :: x, xb
  complex :: z, zb
  character(len=12) :: txt, txtb
  namelist /state/ cells, n, x, z, txt
  integer :: i, ios
  cells = (/ (cell(i, (/ 0.5 * i, -1.0 / i /), repeat(achar(96 + i), i), mod(i, 2) == 1), i = 1, 3) /)
  n = (/ 3, -1, 0, 2147483647 /)
  x = 1.0d0 / 3.0d0
  z = (1.5, -0.25)
  txt = 'it''s "q" /&'
  open(20, status='scratch', delim='apostrophe')
  write(20, nml=state)
  rewind(20)
  back = cell(0, 0.0, ' ', .false.)
  nb = 0; xb = 0; zb = 0; txtb = ' '
  cells = back
  read(20, nml=state, iostat=ios)
  write(*,'(a,i3)') 'iostat', ios
  write(*,'(3(i2,2f8.4,1x,a8,l2))') cells
  write(*,'(4i12)') n
  write(*,'(l2,2f8.4)') x == 1.0d0 / 3.0d0, z
  write(*,'(a,"|")') txt
end program nl2
