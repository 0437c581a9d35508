program intf
  implicit none
  character(len=8) :: buf(6)
  character(len=12) :: grid(3, 2)
  integer :: i, k(6), ios
  buf = '........'
  write(buf(1:5:2), '(i4)') 11, 22, 33
  write(*,'(6("[",a,"]"))') buf
  write(buf(6:1:-2), '(a)') 'six', 'four', 'two'
  write(*,'(6("[",a,"]"))') buf
  write(buf(:)(3:6), '(i4.3)') (i * 7, i = 1, 6)
  write(*,'(6("[",a,"]"))') buf
  read(buf(:)(4:6), '(i3)') k
  write(*,'(6i5)') k
  grid = ' '
  write(grid(2, :), '(f12.4)') 3.14159, -2.5
  write(grid(:, 1), '(a,i2)') ('r', i, i = 1, 3)
  write(*,'(3("<",a,">"))') grid
  read(buf(2:6:2)(5:8), '(a)', iostat=ios) grid(1:3, 2)
  write(*,'(i3,3("<",a,">"))') ios, grid(:, 2)
  write(buf(2:3), '(a/a/a)', iostat=ios) 'x', 'y', 'z'
  write(*,'(l2)') ios /= 0
end program intf
