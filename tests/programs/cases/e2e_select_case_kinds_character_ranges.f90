program sc
  implicit none
  character(len=6) :: w(9) = (/ 'ab    ', 'abc   ', 'b     ', 'zz    ', '      ', 'a     ', 'mid   ', 'ab   x', 'Q     ' /)
  integer(8) :: big(5) = (/ -huge(1_8), -1_8, 0_8, 4294967296_8, huge(1_8) /)
  integer(1) :: tiny(4) = (/ -127_1 - 1_1, -1_1, 0_1, 127_1 /)
  logical :: flags(2) = (/ .true., .false. /)
  integer :: i
  do i = 1, size(w)
    select case (w(i))
    case ('ab')
      write(*,'(a,a)') w(i), ' -> exactly ab'
    case ('abc':'abz')
      write(*,'(a,a)') w(i), ' -> abc..abz'
    case (:' ')
      write(*,'(a,a)') w(i), ' -> blank or below'
    case ('zz':)
      write(*,'(a,a)') w(i), ' -> zz and above'
    case ('b', 'mid', 'Q')
      write(*,'(a,a)') w(i), ' -> listed'
    case default
      write(*,'(a,a)') w(i), ' -> other'
    end select
  end do
  do i = 1, 5
    select case (big(i))
    case (:-2_8)
      write(*,'(i22,a)') big(i), ' very negative'
    case (-1_8:0_8)
      write(*,'(i22,a)') big(i), ' -1..0'
    case (4294967296_8)
      write(*,'(i22,a)') big(i), ' 2**32'
    case (4294967297_8:)
      write(*,'(i22,a)') big(i), ' above'
    end select
  end do
  do i = 1, 4
    select case (tiny(i))
    case (-127_1 - 1_1:-1_1)
      write(*,'(i5,a)') tiny(i), ' negative'
    case (0_1)
      write(*,'(i5,a)') tiny(i), ' zero'
    case default
      write(*,'(i5,a)') tiny(i), ' positive'
    end select
  end do
  do i = 1, 2
    select case (flags(i))
    case (.true.)
      write(*,'(a)') 'yes'
    case (.false.)
      write(*,'(a)') 'no'
    end select
  end do
end program sc
