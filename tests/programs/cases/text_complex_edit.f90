program complex_text
  implicit none
  complex :: z(3)
  double complex :: w
  character(len=40) :: rec
  integer :: i
  z = (/ (1.5, -2.0), (0.0, 1.0), (-3.25, 0.5) /)
  write(*,'(3("(",F6.2,",",F6.2,")"))') z
  write(*,'(2ES12.4)') z(1)
  write(rec, '(2F8.3)') z(3)
  read(rec, '(2F8.3)') w
  write(*,'(2F10.4)') w
  rec = '(2.5, -1.5) (1e1,2e-1)'
  read(rec, *) z(1:2)
  write(*,'(4F8.3)') z(1:2)
  write(*,'(A,2(1X,F0.2))') 'parts', real(z(2)), aimag(z(2))
  do i = 1, 3
    write(*,'(SP,F7.2,F7.2,"i")') z(i)
  end do
end program complex_text
