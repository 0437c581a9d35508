program array_character_length_results
  implicit none
  character(len=3) :: w(4)
  character(len=2) :: g(2, 3)
  w = (/ 'ab ', 'cde', 'f  ', 'ghi' /)
  g = reshape((/ 'p1', 'p2', 'p3', 'p4', 'p5', 'p6' /), (/ 2, 3 /))
  call s(w, 2)
  call t(g)
contains
  subroutine s(c, n)
    character(len=*) :: c(:)
    integer :: n
    write (*, '(4a4)') reshape(c, (/ n, n /))
    write (*, '(4a4)') cshift(c, 1)
    write (*, '(2a4)') pack(c, c /= 'f  ')
    write (*, '(8a4)') spread(c(2:3), 1, 2)
    write (*, '(6a4)') eoshift(c, -1, '***')
  end subroutine s
  subroutine t(m)
    character(len=*) :: m(:, :)
    write (*, '(6a3)') transpose(m)
    write (*, '(6a3)') reshape(m, (/ 3, 2 /), order=(/ 2, 1 /))
  end subroutine t
end program array_character_length_results
