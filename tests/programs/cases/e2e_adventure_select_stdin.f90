module world
  implicit none
  integer, parameter :: nrooms = 4
  character(len=12), parameter :: room_name(nrooms) = &
       (/ 'cellar      ', 'hall        ', 'library     ', 'tower       ' /)
  ! exits: north, south, east, west (0 = none)
  integer, parameter :: exits(4, nrooms) = reshape( (/ &
       2, 0, 0, 0, &
       4, 1, 3, 0, &
       0, 0, 0, 2, &
       0, 2, 0, 0 /), (/ 4, nrooms /))
  integer :: here = 1, gold = 0, moves = 0
  logical :: lamp = .false., has_key = .false., door_open = .false.
contains
  integer function dir_index(word)
    character(len=*), intent(in) :: word
    select case (word)
    case ('n', 'north'); dir_index = 1
    case ('s', 'south'); dir_index = 2
    case ('e', 'east');  dir_index = 3
    case ('w', 'west');  dir_index = 4
    case default;        dir_index = 0
    end select
  end function dir_index
  subroutine go(word)
    character(len=*), intent(in) :: word
    integer :: d, dest
    d = dir_index(word)
    if (d == 0) then
      write (*, '(3a)') 'no such direction "', trim(word), '"'
      return
    end if
    dest = exits(d, here)
    if (dest == 0) then
      write (*, '(a)') 'a wall blocks the way'
    else if (dest == 4 .and. .not. door_open) then
      write (*, '(a)') 'the tower door is locked'
    else
      here = dest
      moves = moves + 1
      call look()
    end if
  end subroutine go
  subroutine look()
    if (here == 1 .and. .not. lamp) then
      write (*, '(a)') 'it is dark; you feel a lamp'
    else
      write (*, '(2a)') 'you are in the ', trim(room_name(here))
    end if
  end subroutine look
end module world

program adventure
  use world
  implicit none
  character(len=80) :: line
  character(len=16) :: verb, arg
  integer :: ios, sp, n, lineno
  lineno = 0
  call look()
  do
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    lineno = lineno + 1
    line = adjustl(line)
    if (len_trim(line) == 0) cycle
    if (line(1:1) == '#') cycle
    sp = index(trim(line), ' ')
    if (sp == 0) then
      verb = line; arg = ' '
    else
      verb = line(:sp-1); arg = adjustl(line(sp+1:))
    end if
    write (*, '(a,i2,2a)') '>', lineno, ' ', trim(line)
    select case (verb)
    case ('go', 'walk')
      call go(trim(arg))
    case ('n', 's', 'e', 'w')
      call go(trim(verb))
    case ('take')
      select case (arg)
      case ('lamp')
        if (here == 1) then
          lamp = .true.; write (*, '(a)') 'you take the lamp'
        else
          write (*, '(a)') 'no lamp here'
        end if
      case ('key')
        if (here == 3) then
          has_key = .true.; write (*, '(a)') 'a brass key'
        else
          write (*, '(a)') 'no key here'
        end if
      case default
        write (*, '(3a)') 'you cannot take ', trim(arg), '.'
      end select
    case ('unlock')
      if (here == 2 .and. has_key) then
        door_open = .true.; write (*, '(a)') 'click'
      else
        write (*, '(a)') 'nothing to unlock'
      end if
    case ('dig')
      read (arg, *, iostat=ios) n
      if (ios /= 0) then
        write (*, '(a)') 'dig how many times?'
      else if (here == 4) then
        gold = gold + max(0, min(n, 5)) * 10
        write (*, '(a,i4)') 'gold now', gold
      else
        write (*, '(a)') 'the floor is stone'
      end if
    case ('score', 'inv')
      write (*, '(a,i4,a,i3,a,2l2)') 'gold', gold, ' moves', moves, ' lamp/key', lamp, has_key
    case ('quit', 'q')
      exit
    case ('a':'c', 'x':'z')
      write (*, '(3a)') 'short word "', trim(verb), '" in a-c or x-z'
    case default
      write (*, '(3a)') 'i do not know how to ', trim(verb), '.'
    end select
  end do
  write (*, '(a,i4,a,i3)') 'final gold', gold, ' after moves', moves
end program adventure
