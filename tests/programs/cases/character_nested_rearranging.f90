program character_nested_rearranging
  implicit none
  character(len=4) :: c(6), u(6)
  logical :: m(6)
  c = (/ 'one ', 'two ', 'thre', 'four', 'five', 'six ' /)
  m = (/ .true., .false., .true., .false., .false., .true. /)
  u = unpack(pack(c, m), .not. m, c)
  write (*, '(6(a,1x))') u
  u = unpack(cshift(c, 1), m, c)
  write (*, '(6(a,1x))') u
  u = unpack(c, m, cshift(c, -1))
  write (*, '(6(a,1x))') u
  write (*, '(6(a,1x))') cshift(cshift(c, 1), 1)
  write (*, '(6(a,1x))') pack(c, m, eoshift(c, 2, 'end '))
  write (*, '(6(a,1x))') reshape(c(1:4), (/ 6 /), pad=cshift(c, 4))
  write (*, '(6(a,1x))') cshift(pack(c, m, c), 1)
  write (*, '(6(a,1x))') spread(cshift(c(1:2), 1), 1, 2)
  call rt(c, 3)
contains
  subroutine rt(w, n)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: n
    write (*, '(6(a,1x))') cshift(cshift(w, n), 1)
    write (*, '(6(a,1x))') unpack(pack(w, w < 'p'), w < 'p', eoshift(w, 1, '****'))
  end subroutine rt
end program character_nested_rearranging
