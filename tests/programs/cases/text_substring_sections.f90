program substring_sections
  implicit none
  character(len=8) :: cells(5)
  integer :: v(3), i
  cells = (/ 'x 12  yy', 'x 34  yy', 'x 56  yy', 'x 78  yy', 'x 90  yy' /)
  read(cells(1:5:2)(3:4), '(I2)') v
  write(*,'(3I4)') v
  write(cells(2:4)(3:6), '(I4.3)') (i * 7, i = 1, 3)
  write(*,'(5("[",A,"]"))') cells
  call show(cells(5:1:-2)(1:3))
contains
  subroutine show(a)
    character(len=*), intent(in) :: a(:)
    write(*,'(I0,1X,I0,3(1X,A))') size(a), len(a), a
  end subroutine
end program substring_sections
