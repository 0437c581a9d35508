! The END of a construct that is not open, written inside another one, gets
! 1130 alone: the construct it was meant for is closed by its own END later
! or, without a further message, by the unit's END.
program end_of_other_construct
  integer :: i
  i = 2
  select case (i)
  case (1)
    print *, 'one'
  case default
    print *, 'other'
  end if
  end select
  if (i > 1) then
    print *, i
  end do
  end if
  do i = 1, 2
    print *, i
  end select
end program end_of_other_construct
