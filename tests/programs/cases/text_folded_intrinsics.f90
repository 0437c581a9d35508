program fold_more
  implicit none
  integer :: i
  character(len=*), parameter :: ab = achar(65) // char(66) // achar(iachar('c') - 32)
  character(len=1), parameter :: alpha(5) = (/ (achar(64 + i), i = 1, 5) /)
  character(len=3), parameter :: tbl(3) = (/ ' on', 'tw ', ' x ' /)
  character(len=3), parameter :: left(3) = adjustl(tbl), right(3) = adjustr(tbl)
  integer, parameter :: lt(3) = len_trim(tbl)
  character(len=*), parameter :: twice = repeat(tbl(2), 2) // trim(tbl(3))
  character(len=2), parameter :: grid(2,2) = reshape((/ 'a1', 'b1', 'a2', 'b2' /), (/ 2, 2 /))
  character(len=4), parameter :: bits = transfer(1684234849, 'abcd')
  integer, parameter :: code = transfer('ABCD', 0)
  character(len=6) :: s
  character(len=8) :: d(2)
  data s(1:1), s(3:3), s(5:5) / 3*'*' /, s(2:2), s(4:4), s(6:6) / 'a', 'b', 'c' /
  data d / 'first', 'second' /
  write(*,'(A,1X,5A)') ab, alpha
  write(*,'(3("[",A,"]"),1X,3("[",A,"]"))') left, right
  write(*,'(3I2,1X,A,"|")') lt, twice
  write(*,'(4A)') grid(2,:), grid(:,1)
  write(*,'(A,1X,Z8)') bits, code
  write(*,'(A,2(1X,A))') s, d
end program fold_more
