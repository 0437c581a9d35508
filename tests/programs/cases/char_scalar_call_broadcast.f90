! Array assignments of a scalar character function result whose argument
! has a length known only at run time: the length is also read in the loop.
program char_scalar_call_broadcast
  implicit none
  character(len=6) :: ca(4)
  character(len=8) :: s2
  character(len=10) :: cb(3)
  integer :: k
  s2 = 'abc'
  ca = 'xxxxxx'
  ca = adjustr(trim(s2) // 'zz')
  write (*, '(4(a, "|"))') ca
  ca(2:3) = adjustl('  ' // trim(s2))
  write (*, '(4(a, "|"))') ca
  ca(:)(1:3) = adjustl(trim(adjustl(' q')) // trim(s2))
  write (*, '(4(a, "|"))') ca
  do k = 1, 3
    cb = repeat(trim(s2), k) // adjustr(trim(s2) // '.')
    write (*, '(3(a, "|"))') cb
  end do
  cb(1:2) = tag(trim(s2) // '-')
  write (*, '(3(a, "|"))') cb
contains
  function tag(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s) + 2) :: t
    t = '<' // s // '>'
  end function
end program
