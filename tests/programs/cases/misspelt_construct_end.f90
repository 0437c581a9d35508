! An END whose word names no unit while a construct is open is taken as
! that construct's misspelt END: one message, and the unit goes on; a
! misspelt unit word (END SUBROUTIN) still ends the unit.
program misspelt_construct_end
  implicit none
  integer :: i, k, s
  real :: a(4)
  s = 0
  do i = 1, 3
    select case (i)
    case (1)
      s = s + 1
    case default
      s = s + 2
    endselct
  end dp
  outer: do k = 1, 2
    if (k > 1) then
      s = s + k
    else
      s = s - 1
    end fi
  end outr
  a = 1.0
  where (a > 0.0)
    a = 2.0
  end whre
  call sub(s)
  print *, s, a(1)
end program misspelt_construct_end

subroutine sub(n)
  integer, intent(inout) :: n
  integer :: j
  do j = 1, n
    n = n + 1
  end dp
end subroutin

subroutine other(m)
  integer :: m
  m = 1
end subroutin
