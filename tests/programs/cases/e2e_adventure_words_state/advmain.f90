module adv_world
  implicit none
  integer, parameter :: nrooms = 4
  character(len=12), parameter :: room_name(nrooms) = (/ 'hall        ', 'library     ', &
       'cellar      ', 'garden      ' /)
  ! exits: north, south, east, west (0 = wall)
  integer, parameter :: exits(4, nrooms) = reshape((/ 2, 0, 4, 3,   0, 1, 0, 0, &
       0, 0, 1, 0,   0, 0, 0, 1 /), (/ 4, nrooms /))
  integer :: room = 1, moves = 0, score = 0
  logical :: have_key = .false., have_lamp = .false., door_open = .false.
  logical :: key_here(nrooms) = (/ .false., .true., .false., .false. /)
  logical :: lamp_here(nrooms) = (/ .false., .false., .false., .true. /)
end module adv_world

program e2e_adventure_words_state
  use adv_words
  use adv_world
  implicit none
  character(len=80) :: line
  character(len=20) :: verb, noun
  integer :: nw, ios, d, steps, k
  logical :: done
  done = .false.
  call describe()
  do while (.not. done)
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) then
      print '(a)', '(end of input)'
      exit
    end if
    call split_command(line, verb, noun, nw)
    if (nw == 0) cycle
    moves = moves + 1
    write (*, '(a,i2,4a)') '>', moves, ' ', trim(verb), ' ', trim(noun)
    select case (verb)
    case ('n', 's', 'e', 'w', 'north', 'south', 'east', 'west')
      d = index('nsew', verb(1:1))
      call go(d)
    case ('go', 'walk')
      d = index('nsew', noun(1:1))
      if (d == 0 .or. nw < 2) then
        print '(a)', 'Go where?'
      else
        call go(d)
      end if
    case ('take', 'get')
      call take(noun)
    case ('open')
      if (noun /= 'door') then
        print '(3a)', 'You cannot open the ', trim(noun), '.'
      else if (room /= 3) then
        print '(a)', 'There is no door here.'
      else if (.not. have_key) then
        print '(a)', 'The door is locked.'
      else
        door_open = .true.; score = score + 10
        print '(a)', 'The door creaks open.'
      end if
    case ('wait')
      steps = 1
      if (is_number(noun)) read (noun, *) steps
      print '(a,i3,a)', 'You wait', steps, ' turn(s).'
      moves = moves + steps - 1
    case ('look', 'l')
      call describe()
    case ('inventory', 'inv', 'i')
      k = 0
      if (have_key) then
        print '(a)', 'You carry: key'; k = k + 1
      end if
      if (have_lamp) then
        print '(a)', 'You carry: lamp'; k = k + 1
      end if
      if (k == 0) print '(a)', 'You carry nothing.'
    case ('quit', 'q')
      done = .true.
    case ('x':'zz')
      print '(3a)', 'Verb "', trim(verb), '" is reserved (x-z).'
    case default
      print '(3a)', 'I do not understand "', trim(verb), '".'
    end select
    if (door_open .and. have_lamp .and. room == 3) then
      print '(a)', 'With the lamp lit you descend the stairs. You win!'
      score = score + 20
      done = .true.
    end if
  end do
  print '(a,i3,a,i4)', 'Moves:', moves, '   score:', score
contains
  subroutine describe()
    print '(3a)', 'You are in the ', trim(room_name(room)), '.'
    if (key_here(room)) print '(a)', 'A brass key lies here.'
    if (lamp_here(room)) print '(a)', 'An old lamp lies here.'
    if (room == 3) print '(a)', 'A heavy door leads down.'
  end subroutine describe
  subroutine go(dir)
    integer, intent(in) :: dir
    if (exits(dir, room) == 0) then
      print '(a)', 'You cannot go that way.'
    else
      room = exits(dir, room)
      call describe()
    end if
  end subroutine go
  subroutine take(what)
    character(len=*), intent(in) :: what
    select case (trim(what))
    case ('key', 'brass key')
      if (key_here(room)) then
        key_here(room) = .false.; have_key = .true.; score = score + 5
        print '(a)', 'Taken: key.'
      else
        print '(a)', 'No key here.'
      end if
    case ('lamp')
      if (lamp_here(room)) then
        lamp_here(room) = .false.; have_lamp = .true.; score = score + 5
        print '(a)', 'Taken: lamp.'
      else
        print '(a)', 'No lamp here.'
      end if
    case ('')
      print '(a)', 'Take what?'
    case default
      print '(3a)', 'You see no ', trim(what), ' here.'
    end select
  end subroutine take
end program e2e_adventure_words_state
